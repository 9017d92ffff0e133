// Draws the display list with SDL2, SDL2_ttf and SDL2_image. It only reads the stage: clips by
// their class's look at their current frame (children in the clip's coordinates), buttons with a
// pressable look and caption, text fields by their style (textStyle), input fields as a white box
// in the "input" style with a caret while focused.
//
// Caches: compiled looks per clip class, text layouts per text and box, line textures per text,
// size, weight and colour, shape masks per shape, size and colour, pictures per file, and whole
// drawings of clips whose look cannot change between frames (see flatten()). A frame whose texts
// and pictures are unchanged builds no texture and no layout (see stats()). The assets the
// stage was made from must outlive the renderer and not change while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "runtime/render/Look.h"
#include "runtime/render/Text.h"
#include "runtime/stage/Stage.h"

namespace morvane::render {

// One drawing call of a frame on the screen, with the state it was made in.
struct FrameOp {
  enum Kind { Clear, Fill, Copy, Clip } kind = Clear;
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};       // Copy: the part of the texture; Clip: the clip
  bool hasRect = false;  // else the whole texture, or no clip
  SDL_FRect dst{};
  SDL_Color colour{};    // draw colour, or a texture's colour and alpha mods
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  bool operator==(const FrameOp& o) const {
    auto sameRect = [](const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    return kind == o.kind && texture == o.texture && hasRect == o.hasRect && (!hasRect || sameRect(rect, o.rect)) &&
           dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && colour.r == o.colour.r &&
           colour.g == o.colour.g && colour.b == o.colour.b && colour.a == o.colour.a && blend == o.blend;
  }
};

// What the stage is cleared with: the colour behind every screen.
inline constexpr SDL_Color kStageColour{12, 14, 30, 255};

class Renderer {
 public:
  // `fontPath` is a TrueType font (findFont() gives DejaVu Sans); without one, texts are left out and
  // everything else still draws. `renderer` must outlive this object.
  Renderer(SDL_Renderer* renderer, const std::string& fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool hasFont() const { return font_.ok(); }
  Font& font() { return font_; }

  // Where "picture" layers are looked up; defaults to the pictures folder of defaultAssetsDir().
  // A picture that is missing or unreadable is left out and named once on standard error.
  void setPicturesDir(const std::string& dir);
  // The button held down (drawn pressed) and the input field with the caret; nullptr for none.
  // Both are compared by address only and never read, so a thing gone with its screen is harmless.
  void setPressed(const stage::Thing* button) { pressed_ = button; }
  void setFocus(const stage::Thing* field) { focus_ = field; }
  // The colour the stage is cleared with before each frame.
  void setBackground(SDL_Color colour) { background_ = colour; }

  // Clears the target and draws the current screen's things, later ones on top. Things whose box
  // lies wholly outside the stage (out of view) are not drawn; their children are judged alone.
  void draw(const stage::Stage& stage);
  // Draws one thing and its children with the thing's top-left at (x, y) of the target, without
  // clearing. Content beyond the target is cut by SDL.
  void drawThing(const stage::Thing& thing, double x, double y);

  // A text drawn since the last draw() began: where (stage coordinates) and how it was set. The
  // layout pointer stays valid until the next draw().
  struct DrawnText {
    const stage::Thing* thing;  // the field or button; nullptr for a text layer of a look
    stage::Box box;             // the field's box (captions: the button's box)
    const TextLayout* layout;
  };
  const std::vector<DrawnText>& drawnTexts() const { return drawn_; }

  struct Stats {
    uint64_t texturesBuilt = 0;  // text lines and pictures turned into textures
    uint64_t layoutsBuilt = 0;   // fitText runs
    uint64_t looksFlattened = 0; // clip looks drawn once into a texture of their own
    uint64_t framesKept = 0;     // frames drawn as one copy of the kept standing screen
  };
  const Stats& stats() const { return stats_; }

 private:
  struct LineTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
  };
  struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // A shape in one colour whose alpha is its coverage, at the target's resolution.
  struct Mask {
    SDL_Texture* texture = nullptr;
    size_t pixels = 0;
    uint64_t used = 0;
  };

  struct CachedLayout {
    TextLayout layout;
    uint64_t used = 0;
  };
  // A clip's whole look at one place, size and scale, at the target's resolution. `texture` is null
  // while the clip has been seen at that place for one frame only (a moving clip is never drawn
  // flat: it would build a texture every frame).
  struct FlatLook {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // where it goes, in target pixels
    bool opaque = false;
    bool failed = false;
    uint64_t seen = 0;
  };

  void measureTarget();
  void drawTree(const stage::Thing& thing, double x, double y);
  void drawContent(const stage::Thing& thing, double x, double y);
  void drawLook(const stage::Thing& thing, const stage::ClipClass& cls, int frame, double x, double y);
  // Draws a clip's look from its flat texture, building that on the second frame the clip stands
  // in one place; false when the look must be drawn layer by layer.
  bool drawFlat(const stage::Thing& thing, const stage::ClipClass& cls, double x, double y);
  bool buildFlat(FlatLook& flat, const stage::Thing& thing, const stage::ClipClass& cls, double x, double y);
  bool lookIsFixed(const stage::ClipClass& cls);
  void releaseFlats();
  // The stage clear, held back until something draws: a first opaque layer over the whole stage
  // clears with its own colour instead of being filled over the clear.
  void flushClear();
  void drawLayer(const Layer& layer, const LayerState& state, double x, double y);
  void drawButton(const stage::Thing& thing, double x, double y);
  void drawField(const stage::Thing& thing, double x, double y);
  // Sets `text` in `style` inside the box and draws it; returns the layout (nullptr without a font).
  const TextLayout* drawText(const std::string& text, const stage::Box& box, const TextStyle& style, SDL_Color colour,
                             const stage::Thing* owner, bool caret = false);
  const TextLayout& layout(const std::string& text, double w, double h, const TextStyle& style);
  LineTexture* lineTexture(std::string_view line, int px, bool bold, SDL_Color colour);
  Picture* picture(const std::string& file);
  // round: a rounded box (radius), else an ellipse; ring > 0: only a band that wide inside the edge.
  Mask* mask(bool round, int w, int h, double radius, double ring, SDL_Color colour);
  void drawShape(bool round, const stage::Box& box, double radius, double ring, SDL_Color colour);
  void fillRect(const stage::Box& box, SDL_Color colour);
  const Look& lookOf(const stage::ClipClass& cls);
  bool offTarget(double x, double y, double w, double h) const;
  void sweepCaches();
  // Draws the frame written down in ops_, or the kept pixels of an equal frame before it.
  void drawKept();
  // Where a letterboxed stage lies in the output, in its pixels; empty when that is not certain.
  static SDL_Rect letterboxArea(int lw, int lh, float scale, int ow, int oh, const SDL_Rect& vp);

  SDL_Renderer* renderer_;
  Font font_;
  std::string picturesDir_;
  const stage::Thing* pressed_ = nullptr;
  const stage::Thing* focus_ = nullptr;
  SDL_Color background_ = kStageColour;
  double scale_ = 1;          // target pixels per stage unit; texts are set at the target's resolution
  double targetW_ = 0, targetH_ = 0;  // the drawable area in stage units
  int outputW_ = 0, outputH_ = 0;     // the whole output in pixels
  bool fullStage_ = false;            // the stage covers the whole output (no letterbox bars)
  SDL_Rect stageArea_{};              // the stage's place in the output, in its pixels; empty if unknown
  // How SDL is addressed: what it multiplies stage units by, and the target pixel its (0, 0) is.
  // Differs from the frame's (scale_, 0, 0) only while a look is flattened into its own texture.
  double placeScale_ = 1;
  int placeX_ = 0, placeY_ = 0;
  bool inFrame_ = false;              // inside draw(): flat looks are used only there
  bool clearPending_ = false;
  bool flattening_ = false;
  std::vector<std::string> fedMasks_;  // masks touched while flattening, freed unless drawn directly
  std::unordered_map<const stage::ClipClass*, bool> fixed_;
  std::unordered_map<std::string, FlatLook> flats_;
  size_t flatPixels_ = 0;
  uint64_t frame_ = 0;
  Stats stats_;
  std::vector<DrawnText> drawn_;
  std::unordered_map<const stage::ClipClass*, Look> looks_;
  std::unordered_map<std::string, CachedLayout> layouts_;
  std::unordered_map<std::string, LineTexture> lines_;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, Mask> masks_;
  size_t maskPixels_ = 0;
  std::string key_;  // scratch for cache keys
  std::vector<FrameOp> ops_, lastOps_;
  SDL_Texture* kept_ = nullptr;  // the pixels of lastOps_, once drawn twice in a row
  uint64_t keptBuilt_ = 0;
  SDL_Rect keptArea_{};  // the stage's place in the output when lastOps_ was drawn
};

}  // namespace morvane::render
