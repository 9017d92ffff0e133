// bare_sdl: the least a desktop SDL2 program of the game's kind does, as a yardstick for the game.
// A 480x800 window with a vsync renderer (logical size 480x800, as the game sets it), one text in
// DejaVu Sans drawn each frame from a texture made once, and the game's pacing: a frame per tick
// of 1/30 s, sleeping in between (so it does not spin where vsync does not throttle).
//
// usage: morvane_bare_sdl [--frame-stats FILE] [--frame-stats-seconds N] [--uncapped] [--font TTF]
//   --frame-stats FILE         at exit, write the same JSON as the game's --frame-stats
//   --frame-stats-seconds N    quit after N seconds of drawing (the file is written then)
//   --uncapped                 draw as fast as the renderer lets it (to see whether vsync throttles)
//   --font TTF                 default /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Milliseconds since the process started (the kernel's start time counts in clock ticks, 10 ms).
double msSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t p = stat.rfind(')');
  if (p == std::string::npos) return -1;
  const char* s = stat.c_str() + p + 2;  // field 3 onwards; the start time is field 22
  for (int field = 3; field < 22 && *s; ++s)
    if (*s == ' ') ++field;
  double startTicks = std::strtod(s, nullptr);
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  return (boot.tv_sec + boot.tv_nsec / 1e9 - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  std::string statsFile, fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  double seconds = 0;
  bool uncapped = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--frame-stats" && hasValue) statsFile = argv[++i];
    else if (a == "--frame-stats-seconds" && hasValue) seconds = std::atof(argv[++i]);
    else if (a == "--font" && hasValue) fontPath = argv[++i];
    else if (a == "--uncapped") uncapped = true;
    else {
      std::fprintf(stderr, "usage: %s [--frame-stats FILE] [--frame-stats-seconds N] [--uncapped] [--font TTF]\n", argv[0]);
      return 2;
    }
  }

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 28);
  if (!renderer || !font) {
    std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 480, 800);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Which planet is the largest?", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Rect where{(480 - surface->w) / 2, 380, surface->w, surface->h};
  SDL_FreeSurface(surface);

  using clock = std::chrono::steady_clock;
  const auto tick = std::chrono::nanoseconds(1000000000LL / 30);
  auto next = clock::now();
  clock::time_point firstAt;
  double firstFrameMs = -1;
  std::vector<double> frameCpu;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    auto now = clock::now();
    if (!uncapped) {
      if (now < next) {
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
        continue;
      }
      next = std::max(next + tick, now);
    }
    double before = cpuMs();
    SDL_SetRenderDrawColor(renderer, 12, 14, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    frameCpu.push_back(cpuMs() - before);
    if (firstFrameMs < 0) {
      firstFrameMs = msSinceProcessStart();
      firstAt = clock::now();
    }
    if (seconds > 0 && clock::now() - firstAt >= std::chrono::duration<double>(seconds)) running = false;
  }

  if (!statsFile.empty()) {
    double mean = 0;
    for (double v : frameCpu) mean += v;
    mean /= std::max<size_t>(1, frameCpu.size());
    std::vector<double> sorted = frameCpu;
    std::sort(sorted.begin(), sorted.end());
    double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    if (FILE* f = std::fopen(statsFile.c_str(), "w")) {
      std::fprintf(f,
                   "{\"first_frame_ms\": %.1f, \"frame_cpu_mean_ms\": %.3f, \"frame_cpu_p95_ms\": %.3f, "
                   "\"frames\": %zu, \"renderer\": \"%s\"}\n",
                   firstFrameMs, mean, p95, frameCpu.size(), [&] {
                     SDL_RendererInfo info{};
                     SDL_GetRendererInfo(renderer, &info);
                     return info.name ? info.name : "";
                   }());
      std::fclose(f);
    }
  }
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
