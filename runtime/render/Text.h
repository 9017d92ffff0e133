// Text: finding the font, measuring with it, and fitting a text into a box by wrapping at spaces and
// shrinking. Every byte of a text is laid out; spaces are never trimmed, collapsed or dropped.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "runtime/render/Look.h"

namespace morvane::render {

// The file of the DejaVu Sans font: what fontconfig's `fc-match` names (run directly, no shell),
// else /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf when that file exists, else "".
std::string findFont();

// One TrueType font file opened at any pixel size on demand, plain or (synthetic) bold. Owns its
// TTF_Font handles and holds one SDL_ttf initialisation for its lifetime.
class Font {
 public:
  // An empty or unreadable path gives a font that is not ok(): it measures every text as empty.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

  // The face at `px` pixels (1..1600), or nullptr when the font is not ok or px is out of range.
  TTF_Font* face(int px, bool bold = false);
  // Advance width in pixels of a UTF-8 text set on one line; 0 when not ok.
  int width(std::string_view text, int px, bool bold = false);
  int height(int px, bool bold = false);    // the face's height, ascent to descent
  int lineSkip(int px, bool bold = false);  // baseline to baseline
  // The code points of `text` the font has no glyph for, in order of first appearance; empty when
  // it draws them all (or when it is not ok and draws nothing).
  std::u32string missingGlyphs(std::string_view text);

 private:
  std::string path_;
  bool ok_ = false;
  bool ttfInit_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> faces_;
  std::string scratch_;  // SDL_ttf wants NUL-terminated text
};

// One line of a layout: the bytes [begin, end) of the text. Consecutive lines tile the whole text.
// The spaces (and a '\n') where a line was broken stay at its end and `hang`: they belong to it
// but count neither for fitting nor for alignment. Every other space, leading and trailing ones of the
// text included, takes its full advance.
struct TextLine {
  size_t begin = 0, end = 0;
  size_t hangFrom = 0;  // [begin, hangFrom) is measured and drawn; [hangFrom, end) hangs
  int width = 0;        // advance width of [begin, hangFrom)
};

struct TextLayout {
  int size = 0;                 // pixel size the text is set in
  bool bold = false;
  std::vector<TextLine> lines;  // at least one for a non-empty text
  int lineSkip = 0;             // distance between line tops
  int width = 0, height = 0;    // the widest line; (lines - 1) * lineSkip + font height
  bool fits = false;            // within boxW x boxH
  bool brokeWord = false;       // a word was split because even at the smallest size it was too wide
};

struct FitOptions {
  bool bold = false;
  bool wrap = true;  // false: one line; only shrinking
};

// Sets `text` in the largest size from maxSize down to minSize (both held within 1..400) at which
// it fits boxW x boxH, wrapping at spaces (and '\n'). When nothing fits at minSize the layout is
// made at minSize, with a word wider than boxW split between code points, and `fits` tells whether
// it then fits. An empty text gives no lines and fits. A font that is not ok gives an empty layout
// that does not fit.
TextLayout fitText(Font& font, std::string_view text, double boxW, double boxH, int maxSize, int minSize,
                   const FitOptions& options = {});

// How the text fields of one style look: the sizes fitText may use, colour, alignment and the inner
// margin between the field's box and its text.
struct TextStyle {
  int maxSize = 20, minSize = 12;
  bool bold = false;
  Align align = Align::Centre;
  SDL_Color colour{255, 255, 255, 255};
  double padding = 2;
  bool wrap = true;
};

// The style of that name: "title", "huge", "value", "small", "left", "answer", "question", "speech",
// "button" (captions), "input" (input fields); any other name gets the plain default.
const TextStyle& textStyle(std::string_view name);

// fitText of `text` into a box of w x h in `style`, inside the style's padding.
TextLayout fitInStyle(Font& font, std::string_view text, double w, double h, const TextStyle& style);

}  // namespace morvane::render
