/*
 * Locates a font file, measures text with SDL_ttf and finds the largest pixel size at which a text
 * fits a box. Control runs from fitInStyle, which takes off the padding, through fitText, which
 * searches over sizes, to layoutAt, which breaks the text into lines at one size. Font opens a
 * face for a size and weight on first use and keeps it in a map, so repeated measuring shares one
 * handle. A Font that failed to open can still be called: it measures 0, and fitText then reports
 * no fit.
 */
#include "runtime/render/Text.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>

extern char** environ;

namespace morvane::render {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxFitPx = 400;
// Faces go larger than fitted sizes: texts are set at the target's resolution, a multiple of them.
constexpr int kMaxFacePx = 1600;

// Runs fc-match with a fixed argument list; no shell, so nothing in the environment can change
// what runs beyond PATH's choice of fc-match.
std::string askFontconfig() {
  // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its stdout
  // does not inherit the flag.
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char arg0[] = "fc-match", arg1[] = "-f", arg2[] = "%{file}", arg3[] = "DejaVu Sans";
  char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or read would never see end of file and the
  // loop below would hang.
  close(out[1]);
  std::string result;
  if (spawned == 0) {
    std::array<char, 512> buf;
    ssize_t n;
    while ((n = read(out[0], buf.data(), buf.size())) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) result.append(buf.data(), static_cast<size_t>(n));
  }
  close(out[0]);
  if (spawned != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Output of a failed run is discarded, which sends findFont to the fallback path.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return result;
}

bool readableFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Advances i by at least one byte, so a caller's loop ends even on malformed input. For C3 A9,
// extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 gives E9. A sequence cut short yields the bits
// read so far.
char32_t decode(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  for (int k = 0; k < extra && i < s.size() && isContinuation(s[i]); ++k) cp = (cp << 6) | (s[i++] & 0x3F);
  return cp;
}

// One size, greedy: each line takes words while the line (from its first byte, leading spaces
// included) still measures within boxW.
TextLayout layoutAt(Font& font, std::string_view text, int px, double boxW, double boxH, const FitOptions& opt,
                    bool breakWords) {
  TextLayout out;
  out.size = px;
  out.bold = opt.bold;
  out.lineSkip = font.lineSkip(px, opt.bold);
  const size_t n = text.size();
  auto measure = [&](size_t a, size_t b) { return font.width(text.substr(a, b - a), px, opt.bold); };
  auto push = [&](size_t begin, size_t hangFrom, size_t end, int width) {
    out.lines.push_back(TextLine{begin, end, hangFrom, width});
  };

  // [lineStart, accepted) is the part of the current line already taken and acceptedWidth its
  // width; bytes before lineStart are already in pushed lines.
  size_t lineStart = 0, accepted = 0;
  int acceptedWidth = 0;
  bool hasWord = false;
  while (true) {
    size_t j = accepted;
    while (j < n && text[j] == ' ') ++j;
    if (j == n) {
      // Trailing spaces lie past accepted, so the line is measured again with them included;
      // nothing hangs on the last line.
      push(lineStart, n, n, j == accepted ? acceptedWidth : measure(lineStart, n));
      break;
    }
    if (text[j] == '\n') {
      push(lineStart, j, j + 1, j == accepted ? acceptedWidth : measure(lineStart, j));
      lineStart = accepted = j + 1;
      acceptedWidth = 0;
      hasWord = false;
      // A text ending in a newline gets a final empty line: "a\n" gives [0,2) and [2,2).
      if (lineStart == n) {
        push(n, n, n, 0);
        break;
      }
      continue;
    }
    size_t k = j;
    while (k < n && text[k] != ' ' && text[k] != '\n') ++k;
    int w = measure(lineStart, k);
    if (!opt.wrap || w <= boxW) {
      accepted = k;
      acceptedWidth = w;
      hasWord = true;
      continue;
    }
    if (hasWord) {
      // The spaces between accepted and j hang on this line, and the word at j is tried again on
      // the next. If only "ab" of "ab cd" fits, the line is begin 0, hangFrom 2, end 3.
      push(lineStart, accepted, j, acceptedWidth);
      lineStart = accepted = j;
      acceptedWidth = 0;
      hasWord = false;
      continue;
    }
    // An overwide word is kept whole, so the width exceeds boxW, fits becomes false and fitText
    // moves on to smaller sizes.
    if (!breakWords) {
      accepted = k;
      acceptedWidth = w;
      hasWord = true;
      continue;
    }
    // The longest run of whole code points that fits, and never less than one.
    size_t cut = lineStart, next = lineStart;
    int cutWidth = 0;
    while (next < k) {
      size_t after = next + 1;
      while (after < k && isContinuation(text[after])) ++after;
      int aw = measure(lineStart, after);
      // The first code point is taken whatever its width, so each pass makes progress even in a
      // box of zero width.
      if (cut > lineStart && aw > boxW) break;
      cut = next = after;
      cutWidth = aw;
    }
    out.brokeWord = true;
    // The run up to k was already too wide, so reaching k means it is a single code point that
    // cannot be split.
    if (cut == k) {
      accepted = k;
      acceptedWidth = cutWidth;
      hasWord = true;
      continue;
    }
    push(lineStart, cut, cut, cutWidth);
    lineStart = accepted = cut;
    acceptedWidth = 0;
    hasWord = false;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  // The loop pushes a line before each exit, so size() - 1 cannot wrap. Three lines with a skip of
  // 20 and a height of 18 give 58.
  out.height = static_cast<int>(out.lines.size() - 1) * out.lineSkip + font.height(px, opt.bold);
  out.fits = out.width <= boxW && out.height <= boxH;
  return out;
}

}  // namespace

std::string findFont() {
  std::string asked = askFontconfig();
  if (readableFile(asked)) return asked;
  if (readableFile(kFallbackFont)) return kFallbackFont;
  return {};
}

Font::Font(const std::string& path) : path_(path) {
  if (!readableFile(path)) return;
  if (TTF_Init() != 0) return;
  // Set before face() is called, because face() refuses to open anything without it; the
  // destructor also relies on it to balance TTF_Init when opening fails.
  ttfInit_ = true;
  ok_ = face(16) != nullptr;
}

// Faces are closed before TTF_Quit, which shuts down the library they belong to.
Font::~Font() {
  for (auto& [_, f] : faces_)
    if (f) TTF_CloseFont(f);
  if (ttfInit_) TTF_Quit();
}

TTF_Font* Font::face(int px, bool bold) {
  if (!ttfInit_ || px < 1 || px > kMaxFacePx) return nullptr;
  auto key = std::make_pair(px, bold);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
  if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  // A failed open is stored as nullptr too, so it is not retried. Bold has its own key because the
  // style is set on the handle.
  faces_[key] = f;
  return f;
}

int Font::width(std::string_view text, int px, bool bold) {
  TTF_Font* f = ok_ ? face(px, bold) : nullptr;
  if (!f || text.empty()) return 0;
  // layoutAt passes slices from the middle of a text, which have no terminator of their own.
  scratch_.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0) return 0;
  return w;
}

int Font::height(int px, bool bold) {
  TTF_Font* f = ok_ ? face(px, bold) : nullptr;
  return f ? TTF_FontHeight(f) : 0;
}

int Font::lineSkip(int px, bool bold) {
  TTF_Font* f = ok_ ? face(px, bold) : nullptr;
  return f ? TTF_FontLineSkip(f) : 0;
}

std::u32string Font::missingGlyphs(std::string_view text) {
  std::u32string missing;
  TTF_Font* f = ok_ ? face(16) : nullptr;
  if (!f) return missing;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = decode(text, i);
    // Control codes such as a newline are not reported as missing.
    if (cp < 0x20) continue;
    if (!TTF_GlyphIsProvided32(f, cp) && missing.find(cp) == std::u32string::npos) missing.push_back(cp);
  }
  return missing;
}

TextLayout fitText(Font& font, std::string_view text, double boxW, double boxH, int maxSize, int minSize,
                   const FitOptions& options) {
  // maxSize is clamped first because it bounds minSize: 500 and 450 become 400 and 400, and lo
  // never starts above hi.
  maxSize = std::clamp(maxSize, 1, kMaxFitPx);
  minSize = std::clamp(minSize, 1, maxSize);
  if (!font.ok()) return TextLayout{};
  if (text.empty()) {
    TextLayout empty;
    empty.size = maxSize;
    empty.bold = options.bold;
    empty.lineSkip = font.lineSkip(maxSize, options.bold);
    empty.fits = true;
    return empty;
  }
  // Fitting gets easier as the size falls, so the largest size that fits is found by halving.
  int lo = minSize, hi = maxSize, best = 0;
  TextLayout bestLayout;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    // Words stay whole during the search, so a smaller size with intact words wins over a larger
    // one that would split them.
    TextLayout l = layoutAt(font, text, mid, boxW, boxH, options, false);
    if (l.fits) {
      best = mid;
      bestLayout = std::move(l);
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Sizes start at 1, so 0 means that no size fitted.
  if (best) return bestLayout;
  return layoutAt(font, text, minSize, boxW, boxH, options, true);
}

const TextStyle& textStyle(std::string_view name) {
  static const SDL_Color light{255, 255, 255, 255}, dark{29, 43, 83, 255}, gold{255, 209, 102, 255},
      muted{200, 208, 224, 255}, ink{43, 22, 0, 255};
  //                                        max min  bold   align          colour pad  wrap
  static const std::map<std::string, TextStyle, std::less<>> styles = {
      {"title", {40, 20, true, Align::Centre, light, 2, true}},
      {"huge", {88, 30, true, Align::Centre, gold, 2, true}},
      {"value", {34, 14, true, Align::Centre, light, 2, true}},
      {"small", {18, 12, false, Align::Centre, muted, 2, true}},
      {"left", {24, 14, false, Align::Left, light, 2, true}},
      {"answer", {26, 14, false, Align::Centre, dark, 2, true}},
      {"question", {30, 14, false, Align::Centre, dark, 4, true}},
      {"speech", {26, 14, false, Align::Centre, light, 4, true}},
      {"button", {26, 12, true, Align::Centre, ink, 6, true}},
      {"input", {24, 14, false, Align::Left, dark, 8, false}},
  };
  static const TextStyle plain{};
  // The transparent comparator std::less<> lets find take the string_view without building a
  // string.
  auto it = styles.find(name);
  return it == styles.end() ? plain : it->second;
}

TextLayout fitInStyle(Font& font, std::string_view text, double w, double h, const TextStyle& style) {
  // Padding comes off both sides: a width of 100 with padding 6 leaves 88, and a width of 10 is
  // held at 0.
  return fitText(font, text, std::max(0.0, w - 2 * style.padding), std::max(0.0, h - 2 * style.padding), style.maxSize,
                 style.minSize, FitOptions{style.bold, style.wrap});
}

}  // namespace morvane::render
