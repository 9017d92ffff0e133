// morvane: the desktop program. A window, a frame clock, input turned into taps, typed text and
// focus events, and the renderer; the game itself runs in the libraries below.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <SDL.h>

#include "app/DesktopLeaderboard.h"
#include "app/DesktopPictures.h"
#include "game/GameController.h"
#include "runtime/Runtime.h"
#include "runtime/net/CurlHttpClient.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Text.h"
#include "runtime/services/Desktop.h"
#include "runtime/sound/MixerSoundPlayer_sdl.h"
#include "runtime/store/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using namespace morvane;

const char* const kUsage =
    "usage: morvane [options]\n"
    "  --data-dir DIR   where saves, the local leaderboard and the analytics log live\n"
    "                   (default $XDG_DATA_HOME/morvane, else ~/.local/share/morvane)\n"
    "  --assets DIR     the assets folder (default: the installed or source-tree assets)\n"
    "  --headless       run without a window or sound\n"
    "  --until SCREEN   with --headless: stop once SCREEN shows (exit 0), fail after --max-ticks\n"
    "  --max-ticks N    with --headless: give up after N ticks (default 100000)\n"
    "  --show SCREEN    once the home screen shows, go to SCREEN and stand there (for measuring)\n"
    "  --frame-stats FILE  write frame timings as JSON to FILE at exit; every tick is then drawn\n"
    "  --frame-stats-seconds N  with --frame-stats: quit N seconds after the first frame\n"
    "  --version        print the version\n"
    "  --help           this text\n"
    "Settings: $XDG_CONFIG_HOME/morvane/settings.conf (else ~/.config/morvane/settings.conf).\n";

// Only an absolute path in the variable counts; an empty or relative one is passed over. With
// XDG_DATA_HOME=data and HOME=/home/u, the data folder becomes /home/u/.local/share/morvane.
// Without HOME the path starts at the current directory.
std::string xdgDir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v && v[0] == '/') return std::string(v) + "/morvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/morvane";
}

// An empty string means the option was not given. main fills in assetsDir before calling run.
struct Options {
  std::string dataDir, assetsDir, until, show, frameStats;
  bool headless = false;
  long maxTicks = 100000;
  double frameStatsSeconds = 0;
};

// --frame-stats, for bench/desktop/compare.sh: process start to the first presented frame, and the
// process CPU time of each renderer.draw + present.
struct FrameStats {
  // Negative until a frame has been recorded; add tests for that to catch the first one.
  double firstFrameMs = -1;
  std::vector<double> cpuMs;
  std::chrono::steady_clock::time_point firstAt;

  // Process CPU time sums all threads, so a software rasterizer's workers are counted, while time
  // spent blocked in present is not.
  static double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  }
  // The kernel keeps the start time (field 22 of /proc/self/stat) in clock ticks since boot.
  static double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name in field 2 may itself hold spaces or parentheses, so the search is for the
    // last one. Two characters further on, field 3 begins, and the loop passes 19 spaces to reach
    // field 22.
    size_t p = stat.rfind(')');
    if (p == std::string::npos) return -1;
    const char* s = stat.c_str() + p + 2;
    for (int field = 3; field < 22 && *s; ++s)
      if (*s == ' ') ++field;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    // Converts ticks to seconds. At 100 ticks a second, a start of 5000 is 50 s after boot; if the
    // boot clock now reads 50.25 s, the result is 250 ms.
    double startS = std::strtod(s, nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return (boot.tv_sec + boot.tv_nsec / 1e9 - startS) * 1e3;
  }
  void add(double ms) {
    cpuMs.push_back(ms);
    if (firstFrameMs < 0) firstFrameMs = msSinceProcessStart(), firstAt = std::chrono::steady_clock::now();
  }
  void write(const std::string& file) const {
    std::vector<double> sorted = cpuMs;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : sorted) mean += v / static_cast<double>(sorted.size());
    // With 200 samples this picks index 190. No samples gives 0, and the mean stays 0 too, since
    // its loop never divides.
    double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    std::ofstream(file) << "{\"first_frame_ms\": " << firstFrameMs << ", \"frame_cpu_mean_ms\": " << mean
                        << ", \"frame_cpu_p95_ms\": " << p95 << ", \"frames\": " << sorted.size() << "}\n";
  }
};

// The input field that typed text goes to: the last one clicked, while it is placed.
std::string focusedField;

// Goes from the last thing to the first and looks into children before their parent, so where
// fields overlap the later or inner one wins. The right and bottom edges are outside the box, so
// two adjoining fields never both claim a point.
stage::Thing* inputAt(const std::vector<std::unique_ptr<stage::Thing>>& list, double x, double y) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (stage::Thing* inner = inputAt((*it)->children(), x, y)) return inner;
    if ((*it)->kind() != stage::Kind::Input || !(*it)->inView()) continue;
    stage::Box b = (*it)->stageBox();
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return it->get();
  }
  return nullptr;
}

// The field is looked up by name when the text arrives, so input for a field that is gone, or for
// an empty focus, is dropped.
void typeInto(Runtime& rt, const std::string& field, const std::string& appended, bool backspace) {
  stage::Thing* f = rt.stage.find(field);
  if (!f || f->kind() != stage::Kind::Input) return;
  std::string text = f->text();
  // Removes one whole UTF-8 code point, not one byte. For "é" (C3 A9) the loop takes off the
  // continuation byte A9 and the last pop takes C3. Both steps check for empty text, where
  // backspace does nothing.
  if (backspace) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
  } else {
    text += appended;
  }
  f->setText(text);
}

// What the renderer reads of the things, folded into one number: things where they were, on the
// same frames with the same texts, look as they did.
size_t appearanceOf(const std::vector<std::unique_ptr<stage::Thing>>& things, size_t h) {
  // The running value feeds into each step, so the order of the values matters as well as the
  // values themselves.
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const auto& t : things) {
    mix(std::hash<const void*>{}(t.get()));
    mix(std::hash<double>{}(t->x()));
    mix(std::hash<double>{}(t->y()));
    mix(static_cast<size_t>(t->currentFrame()));
    mix(std::hash<std::string>{}(t->text()));
    // Children continue from the running value and hand it back, so a change at any depth reaches
    // the final number.
    h = appearanceOf(t->children(), h);
  }
  return h;
}

// Returns the process exit code: 0 for a normal end, 1 for a failed start or an unreached --until
// screen, 2 for a bad --show name.
int run(const Options& opt) {
  stage::Assets assets;
  try {
    assets = stage::Assets::load(opt.assetsDir);
  } catch (const std::exception& e) {
    std::cerr << "morvane: " << e.what() << "\n";
    return 1;
  }
  // Checked before anything is opened, because the jump itself happens only later, inside the
  // frame loop.
  if (!opt.show.empty() && !assets.labels.count(opt.show)) {
    std::cerr << "morvane: --show: no screen or label " << opt.show << "\n";
    return 2;
  }
  // fc-match takes a while; it runs while the window and its renderer are made.
  std::future<std::string> font = std::async(std::launch::async, render::findFont);
  auto diag = [](const std::string& m) { std::cerr << "morvane: " << m << "\n"; };
  Settings settings = Settings::load(xdgDir("XDG_CONFIG_HOME", ".config") + "/settings.conf", diag);

  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  if (!opt.headless) {
    // Software GL (Mesa's llvmpipe: no GPU, or Xvfb) takes and frees large blocks on every draw. By
    // default glibc maps them anew or gives them back to the kernel each time, and faulting the
    // pages in again costs a third of a frame; keep them in the heap instead.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Up to 32 MiB of free memory may stay at the top of the heap before it is given back, and
    // each growth of the heap asks for 16 MiB extra, so repeated large blocks reuse the same
    // pages.
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "morvane: cannot open a window: " << SDL_GetError() << " (is a display available? try --headless)\n";
      return 1;
    }
    // Without a display SDL falls back to drivers that show nothing; say so rather than run unseen.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver that shows nothing is accepted only if SDL_VIDEODRIVER names it:
    // SDL_VIDEODRIVER=dummy runs on, while the same driver picked by fallback stops here.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      std::cerr << "morvane: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); try --headless\n";
      SDL_Quit();
      return 1;
    }
    window = SDL_CreateWindow("Morvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(assets.stageWidth),
                              static_cast<int>(assets.stageHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!window || !sdlRenderer) {
      std::cerr << "morvane: cannot open a window: " << SDL_GetError() << "\n";
      SDL_Quit();
      return 1;
    }
    // SDL also converts mouse button positions to this logical size, so the click code below can
    // work in stage units whatever the window's size.
    SDL_RenderSetLogicalSize(sdlRenderer, static_cast<int>(assets.stageWidth), static_cast<int>(assets.stageHeight));
    SDL_StartTextInput();
  }

  // Locals are destroyed in reverse order, so the game goes before the services handed to it, and
  // those before the runtime and the queue. Keep that order when adding a service.
  EventQueue queue;
  Runtime runtime(assets, queue);
  auto fileSystem = store::makeRealFileSystem();
  std::unique_ptr<sound::SoundPlayer> soundPlayer;
  if (!opt.headless) soundPlayer = sound::MixerSoundPlayer::open(opt.assetsDir + "/sounds");
  // Covers both headless runs and a mixer that could not be opened, so the dereference in the
  // platform below never meets a null player.
  if (!soundPlayer) soundPlayer = std::make_unique<sound::RecordingSoundPlayer>();
  services::DesktopSocial social;
  services::FileAnalytics analytics(opt.dataDir + "/analytics.jsonl");
  services::XdgBrowser browser;
  services::DesktopRating rating(settings.ratingPage, browser);
  auto leaderboard = makeDesktopLeaderboard(opt.dataDir + "/leaderboard.db", queue);
  // Seeded from the clock's count, so two runs normally draw different sequences.
  auto random = makeUniformRandom(static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // Waits if the font search is still running. A future gives its result only once, so it is kept
  // for both the pictures and the renderer.
  const std::string fontPath = font.get();
  DesktopPictures pictures(runtime.stage, opt.dataDir + "/pictures", fontPath, opt.assetsDir + "/pictures");
  net::CurlHttpClient http(queue, settings.httpConnectTimeout, settings.httpTotalTimeout);
  Platform platform{runtime.stage, queue, *fileSystem, opt.dataDir, *soundPlayer, social, analytics, rating, browser,
                    pictures, http, *leaderboard, runtime.lifecycle, *random, settings, diag};
  GameController game(platform);
  runtime.launch();

  if (opt.headless) {
    for (long i = 0; i < opt.maxTicks && !runtime.exited(); ++i) {
      // Tested before the tick, so a screen already showing after launch ends the run without any
      // tick. Nothing sleeps in this loop; ticks run as fast as they can.
      if (!opt.until.empty() && runtime.stage.screen() == opt.until) return 0;
      runtime.tick();
    }
    // Without --until, using up the ticks counts as success. A game that exits by itself also
    // returns 0.
    if (opt.until.empty() || runtime.exited()) return 0;
    std::cerr << "morvane: screen " << opt.until << " not reached (showing " << runtime.stage.screen() << ")\n";
    return 1;
  }

  render::Renderer renderer(sdlRenderer, fontPath);
  renderer.setPicturesDir(opt.assetsDir + "/pictures");
  if (!renderer.hasFont())
    std::cerr << "morvane: no DejaVu Sans font found (fc-match, /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf); "
                 "texts are not drawn\n";

  using clock = std::chrono::steady_clock;
  // At a frame rate of 30 this is 33,333,333 ns; the division drops the fraction.
  const auto frame = std::chrono::nanoseconds(1000000000LL / assets.frameRate);
  // The first tick is due at once.
  auto next = clock::now();
  std::string show = opt.show;
  std::optional<FrameStats> stats;
  if (!opt.frameStats.empty()) stats.emplace();
  bool running = true, redraw = true;
  size_t shown = 0;  // appearanceOf what was last drawn
  while (running && !runtime.exited()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type != SDL_MOUSEMOTION) redraw = true;  // a press, an uncovered or resized window...
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            double x = e.button.x, y = e.button.y;
            // The next poll overwrites the event, so the queued work holds copies of the
            // coordinates. A click that hits no input leaves the focus where it was.
            queue.post([&runtime, x, y] {
              if (stage::Thing* field = inputAt(runtime.stage.things(), x, y)) focusedField = field->name();
              runtime.stage.tapAt(x, y);
            });
            // Set directly rather than through the queue, so the draw in this same pass shows the
            // button held.
            renderer.setPressed(runtime.stage.buttonAt(x, y));
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) renderer.setPressed(nullptr);
          break;
        case SDL_TEXTINPUT: {
          std::string text = e.text.text;
          // focusedField is read when this work runs, not when it is posted. A click and a key
          // press from the same poll therefore stay in order, and the text goes to the newly
          // clicked field.
          queue.post([&runtime, text] { typeInto(runtime, focusedField, text, false); });
          break;
        }
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_BACKSPACE) queue.post([&runtime] { typeInto(runtime, focusedField, "", true); });
          else if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
            // SDL hands over a buffer that the caller must free, so the text is copied before
            // SDL_free.
            char* clip = SDL_GetClipboardText();
            std::string text = clip ? clip : "";
            SDL_free(clip);
            queue.post([&runtime, text] { typeInto(runtime, focusedField, text, false); });
          } else if (e.key.keysym.sym == SDLK_F11) {
            // This flag includes the bit of plain fullscreen, so either kind counts as full and
            // F11 then returns to a window.
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          break;
        case SDL_WINDOWEVENT:
          // Minimizing can send both events, so focusLost may be queued twice for one action.
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            queue.post([&runtime] { runtime.lifecycle.focusLost(); });
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            queue.post([&runtime] { runtime.lifecycle.focusGained(); });
          break;
      }
    }
    // Fixed steps at the assets' frame rate; after a long stall, catch up at most a few frames.
    auto now = clock::now();
    int steps = 0;
    for (; now >= next && steps < 5 && !runtime.exited(); ++steps) {
      runtime.tick();
      next += frame;
    }
    // Still behind after five steps: the backlog is dropped and the next tick is due one frame
    // from now. At 30 frames a second, a stall of 1 s runs 5 ticks, not 30, so the game slows down
    // instead of racing.
    if (now >= next) next = now + frame;
    // Clearing show makes the jump happen once; a later return to this screen is left alone.
    if (!show.empty() && runtime.stage.screen() == "start") {
      runtime.stage.gotoAndStop(show);
      show.clear();
    }
    // Looked up afresh in each pass because things come and go. The name is kept when the field is
    // missing, so focus returns if a field of that name is placed again.
    const stage::Thing* focus = focusedField.empty() ? nullptr : runtime.stage.find(focusedField);
    renderer.setFocus(focus);
    // Draw only when the screen may look different: after an event, or a tick that moved, changed or
    // replaced a thing (every tick with --frame-stats). Else sleep until the next tick or event, so
    // that a standing screen costs next to nothing.
    if (steps > 0) {
      // The focus is part of the seed, so moving it causes a redraw even when no thing changed.
      // The next line can only raise redraw, never clear one asked for by an event.
      size_t seen = appearanceOf(runtime.stage.things(), runtime.stage.generation() ^ std::hash<const void*>{}(focus));
      redraw = redraw || seen != shown || stats.has_value();
      shown = seen;
    }
    if (!redraw) {
      // Rounded up: with 0.4 ms left this waits 1 ms, where rounding down to 0 would keep the loop
      // spinning. The null argument leaves the event in SDL's queue for the poll above.
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - clock::now()).count();
      if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
      continue;
    }
    redraw = false;
    const double cpuBefore = stats ? FrameStats::cpuNow() : 0;
    renderer.draw(runtime.stage);
    SDL_RenderPresent(sdlRenderer);
    if (stats) {
      stats->add(FrameStats::cpuNow() - cpuBefore);
      // The period counts from the first frame, whose time the add just above has set, so a slow
      // start does not shorten the measurement.
      if (opt.frameStatsSeconds > 0 && clock::now() - stats->firstAt >= std::chrono::duration<double>(opt.frameStatsSeconds))
        running = false;
    }
  }
  // Written after the loop, so closing the window, the game's own exit and the time limit all
  // produce the file.
  if (stats) stats->write(opt.frameStats);
  SDL_DestroyRenderer(sdlRenderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  opt.dataDir = xdgDir("XDG_DATA_HOME", ".local/share");
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and advances i, so the loop does not read it as an option. It is
    // taken whatever it looks like: "--until --headless" waits for a screen named "--headless".
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "morvane: " << name << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    // Acts as soon as it is met, so later arguments are not checked, but an earlier bad one has
    // already ended the program.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "morvane " << MORVANE_VERSION << "\n";
      return 0;
    } else if (a == "--data-dir") {
      opt.dataDir = value("--data-dir");
    } else if (a == "--assets") {
      opt.assetsDir = value("--assets");
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--until") {
      opt.until = value("--until");
    } else if (a == "--show") {
      opt.show = value("--show");
    } else if (a == "--frame-stats") {
      opt.frameStats = value("--frame-stats");
    } else if (a == "--frame-stats-seconds") {
      try {
        // Text without a leading number, or one out of range, throws and ends with code 2. Zero or
        // less sets no time limit.
        opt.frameStatsSeconds = std::stod(value("--frame-stats-seconds"));
      } catch (const std::exception&) {
        std::cerr << "morvane: --frame-stats-seconds takes a number\n";
        return 2;
      }
    } else if (a == "--max-ticks") {
      try {
        opt.maxTicks = std::stol(value("--max-ticks"));
      } catch (const std::exception&) {
        std::cerr << "morvane: --max-ticks takes a whole number\n";
        return 2;
      }
    } else {
      std::cerr << "morvane: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }
  // Also applies when --assets was given an empty value.
  if (opt.assetsDir.empty()) opt.assetsDir = stage::defaultAssetsDir();
  return run(opt);
}
