// Sections: shapes (coverage masks from distances to the edge), caches, looks, buttons, fields,
// text, frame.
#include "runtime/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <iostream>

namespace morvane::render {

namespace {

constexpr size_t kCacheSoftLimit = 2048;
// Shape masks: past this many pixels in all, those not drawn in the last frame go (a look whose
// size moves makes a new mask each frame). One mask may not be larger than a 4K screen.
constexpr size_t kMaskBudget = size_t{16} << 20;
constexpr size_t kMaskLimit = size_t{3840} * 2160;
// Flat looks: at most this many times the stage's pixels in all; looks of fewer layers are cheaper
// drawn than copied.
constexpr size_t kFlatStages = 2;
constexpr size_t kFlatMinLayers = 2;

SDL_Color toSdl(const Rgba& c, double opacity) {
  auto ch = [](double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
  return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a * std::clamp(opacity, 0.0, 1.0))};
}

// Coverage of a pixel whose centre lies `d` device pixels from a shape's edge (negative inside).
double coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Signed distance from (px, py) to the edge of a w x h box with corners rounded by r, all relative
// to the box's centre.
double roundedBoxDistance(double px, double py, double hw, double hh, double r) {
  double qx = std::abs(px) - (hw - r), qy = std::abs(py) - (hh - r);
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// A close estimate of the signed distance to an ellipse's edge: its implicit function divided by the
// length of its gradient. Exact on circles, well within a pixel for the ellipses of a look.
double ellipseDistance(double px, double py, double a, double b) {
  if (a <= 0 || b <= 0) return 1;
  double k0 = std::hypot(px / a, py / b);
  double k1 = std::hypot(px / (a * a), py / (b * b));
  if (k1 < 1e-12) return -std::min(a, b);
  return k0 * (k0 - 1) / k1;
}

// Everything is placed on whole target pixels: edges of neighbouring shapes meet without seams,
// and textures made at the target's resolution are copied one to one (never resampled).
struct DeviceRect {
  int x = 0, y = 0, w = 0, h = 0;
};

DeviceRect toDevice(const stage::Box& b, double scale) {
  int x0 = static_cast<int>(std::lround(b.x * scale)), y0 = static_cast<int>(std::lround(b.y * scale));
  int x1 = static_cast<int>(std::lround((b.x + b.w) * scale)), y1 = static_cast<int>(std::lround((b.y + b.h) * scale));
  return {x0, y0, x1 - x0, y1 - y0};
}

// How SDL is addressed: what it multiplies stage units by, and the target pixel its (0, 0) is.
struct Place {
  double scale = 1;
  int x = 0, y = 0;
};

// Back to SDL's units, nudged by a fraction of a pixel so that SDL's truncation lands on the pixel.
SDL_FRect toStage(const DeviceRect& d, const Place& p) {
  constexpr double nudge = 1.0 / 64;
  return SDL_FRect{static_cast<float>((d.x - p.x + nudge) / p.scale), static_cast<float>((d.y - p.y + nudge) / p.scale),
                   static_cast<float>((d.w + nudge) / p.scale), static_cast<float>((d.h + nudge) / p.scale)};
}


// While a frame is being drawn to the screen, its drawing is written down here instead of done at
// once, so that a frame the same as the one before can be copied whole from its stored pixels.
std::vector<FrameOp>* gRecord = nullptr;

void record(FrameOp op, SDL_Renderer* r) {
  SDL_GetRenderDrawColor(r, &op.colour.r, &op.colour.g, &op.colour.b, &op.colour.a);
  SDL_GetRenderDrawBlendMode(r, &op.blend);
  if (op.texture) {
    SDL_GetTextureBlendMode(op.texture, &op.blend);
    SDL_GetTextureColorMod(op.texture, &op.colour.r, &op.colour.g, &op.colour.b);
    SDL_GetTextureAlphaMod(op.texture, &op.colour.a);
  }
  gRecord->push_back(op);
}

void renderClear(SDL_Renderer* r) {
  if (gRecord) return record(FrameOp{FrameOp::Clear}, r);
  SDL_RenderClear(r);
}

void renderFill(SDL_Renderer* r, const SDL_FRect& rect) {
  if (gRecord) return record(FrameOp{FrameOp::Fill, nullptr, {}, false, rect}, r);
  SDL_RenderFillRectF(r, &rect);
}

void renderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst) {
  if (gRecord) return record(FrameOp{FrameOp::Copy, t, src ? *src : SDL_Rect{}, src != nullptr, dst}, r);
  SDL_RenderCopyF(r, t, src, &dst);
}

void renderClip(SDL_Renderer* r, const SDL_Rect* clip) {
  if (gRecord) return record(FrameOp{FrameOp::Clip, nullptr, clip ? *clip : SDL_Rect{}, clip != nullptr}, r);
  SDL_RenderSetClipRect(r, clip);
}

void replay(SDL_Renderer* r, const std::vector<FrameOp>& ops) {
  for (const FrameOp& op : ops) {
    switch (op.kind) {
      case FrameOp::Clear:
      case FrameOp::Fill:
        SDL_SetRenderDrawBlendMode(r, op.blend);
        SDL_SetRenderDrawColor(r, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
        if (op.kind == FrameOp::Clear) SDL_RenderClear(r);
        else SDL_RenderFillRectF(r, &op.dst);
        break;
      case FrameOp::Copy:
        SDL_SetTextureBlendMode(op.texture, op.blend);
        SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
        SDL_SetTextureAlphaMod(op.texture, op.colour.a);
        SDL_RenderCopyF(r, op.texture, op.hasRect ? &op.rect : nullptr, &op.dst);
        break;
      case FrameOp::Clip: SDL_RenderSetClipRect(r, op.hasRect ? &op.rect : nullptr); break;
    }
  }
}

void fillRect(SDL_Renderer* r, const DeviceRect& d, SDL_Color c, const Place& p) {
  if (c.a == 0 || d.w <= 0 || d.h <= 0) return;
  // An opaque fill needs no blending, which keeps full-screen backgrounds cheap.
  SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  renderFill(r, toStage(d, p));
}

void strokeRect(SDL_Renderer* r, const DeviceRect& d, double width, SDL_Color c, double scale, const Place& p) {
  int w = std::min({std::max(1, static_cast<int>(std::lround(width * scale))), d.w / 2, d.h / 2});
  if (w <= 0) return;
  fillRect(r, {d.x, d.y, d.w, w}, c, p);
  fillRect(r, {d.x, d.y + d.h - w, d.w, w}, c, p);
  fillRect(r, {d.x, d.y + w, w, d.h - 2 * w}, c, p);
  fillRect(r, {d.x + d.w - w, d.y + w, w, d.h - 2 * w}, c, p);
}

DeviceRect intersect(const DeviceRect& a, const DeviceRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

stage::Box shifted(stage::Box b, double x, double y) {
  b.x += x;
  b.y += y;
  return b;
}

// The look of buttons that have no class of their own: a raised plate that sinks when held.
const Rgba kPlate{247, 183, 51, 255}, kPlatePressed{217, 149, 26, 255}, kPlateEdge{154, 91, 0, 255};
constexpr double kPlateDepth = 4;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), font_(fontPath), picturesDir_(stage::defaultAssetsDir() + "/pictures") {}

Renderer::~Renderer() {
  for (auto& [_, t] : lines_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [_, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& [_, m] : masks_)
    if (m.texture) SDL_DestroyTexture(m.texture);
  releaseFlats();
  if (kept_) SDL_DestroyTexture(kept_);
}

void Renderer::setPicturesDir(const std::string& dir) {
  if (dir == picturesDir_) return;
  for (auto& [_, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pictures_.clear();
  picturesDir_ = dir;
}

// ---- caches

const Look& Renderer::lookOf(const stage::ClipClass& cls) {
  auto it = looks_.find(&cls);
  if (it != looks_.end()) return it->second;
  std::vector<std::string> problems;
  Look look = compileLook(cls.look, LookContext{cls.frames, {}}, &problems);
  for (auto& p : problems) std::cerr << "morvane: look of clip class " << cls.name << ": " << p << " (layer left out)\n";
  return looks_.emplace(&cls, std::move(look)).first->second;
}

const TextLayout& Renderer::layout(const std::string& text, double w, double h, const TextStyle& style) {
  key_.clear();
  key_ += std::to_string(std::lround(w * 16));
  key_ += ',';
  key_ += std::to_string(std::lround(h * 16));
  key_ += ',';
  key_ += std::to_string(style.maxSize);
  key_ += ',';
  key_ += std::to_string(style.minSize);
  key_ += ',';
  key_ += std::to_string(std::lround(style.padding * 16));
  key_ += style.bold ? 'b' : 'r';
  key_ += style.wrap ? 'w' : 's';
  key_ += '|';
  key_ += text;
  auto it = layouts_.find(key_);
  if (it == layouts_.end()) {
    ++stats_.layoutsBuilt;
    it = layouts_.emplace(key_, CachedLayout{fitInStyle(font_, text, w, h, style), 0}).first;
  }
  it->second.used = frame_;
  return it->second.layout;
}

// Colours are part of the textures (only opacity is applied when drawing): SDL's software renderer
// blends a colour-modulated texture several times slower than a plain one.
Renderer::LineTexture* Renderer::lineTexture(std::string_view line, int px, bool bold, SDL_Color colour) {
  key_.clear();
  key_ += std::to_string(px);
  key_ += bold ? 'b' : 'r';
  key_ += std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
  key_ += '|';
  key_ += line;
  auto it = lines_.find(key_);
  if (it == lines_.end()) {
    LineTexture entry;
    std::string text(line);
    if (TTF_Font* f = font_.face(px, bold))
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
        entry.w = s->w;
        entry.h = s->h;
        SDL_FreeSurface(s);
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      }
    ++stats_.texturesBuilt;
    it = lines_.emplace(key_, entry).first;
  }
  it->second.used = frame_;
  return it->second.texture ? &it->second : nullptr;
}

Renderer::Picture* Renderer::picture(const std::string& file) {
  auto it = pictures_.find(file);
  if (it == pictures_.end()) {
    Picture entry;
    std::string path = picturesDir_ + "/" + file;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
      entry.w = s->w;
      entry.h = s->h;
      SDL_FreeSurface(s);
    }
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    else std::cerr << "morvane: picture " << path << " cannot be shown: " << SDL_GetError() << "\n";
    ++stats_.texturesBuilt;
    it = pictures_.emplace(file, entry).first;
  }
  return it->second.texture ? &it->second : nullptr;
}

Renderer::Mask* Renderer::mask(bool round, int w, int h, double radius, double ring, SDL_Color colour) {
  key_.clear();
  key_ += round ? 'r' : 'e';
  key_ += std::to_string((colour.r << 16) | (colour.g << 8) | colour.b);
  key_ += ',';
  key_ += std::to_string(w);
  key_ += 'x';
  key_ += std::to_string(h);
  key_ += ',';
  key_ += std::to_string(std::lround(radius * 4));
  key_ += ',';
  key_ += std::to_string(std::lround(ring * 4));
  auto it = masks_.find(key_);
  if (it == masks_.end()) {
    Mask entry;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      const double hw = w / 2.0, hh = h / 2.0, r = std::clamp(radius, 0.0, std::min(hw, hh));
      const Uint32 rgb = (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | colour.b;
      for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
          double px = x + 0.5 - hw, py = y + 0.5 - hh;
          double d = round ? roundedBoxDistance(px, py, hw, hh, r) : ellipseDistance(px, py, hw, hh);
          double a = ring > 0 ? coverage(d) - coverage(d + ring) : coverage(d);
          row[x] = (static_cast<Uint32>(std::lround(std::clamp(a, 0.0, 1.0) * 255)) << 24) | rgb;
        }
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    entry.pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    maskPixels_ += entry.pixels;
    ++stats_.texturesBuilt;
    it = masks_.emplace(key_, entry).first;
  }
  // A mask that only feeds a flat look is not needed once that is made; one drawn directly this
  // frame is kept.
  if (flattening_) fedMasks_.push_back(key_);
  else it->second.used = frame_;
  return it->second.texture ? &it->second : nullptr;
}

void Renderer::fillRect(const stage::Box& box, SDL_Color colour) {
  render::fillRect(renderer_, toDevice(box, scale_), colour, Place{placeScale_, placeX_, placeY_});
}

void Renderer::drawShape(bool round, const stage::Box& box, double radius, double ring, SDL_Color colour) {
  if (colour.a == 0) return;
  const DeviceRect d = toDevice(box, scale_);
  if (d.w <= 0 || d.h <= 0 || static_cast<size_t>(d.w) * static_cast<size_t>(d.h) > kMaskLimit) return;
  const double r = radius * scale_, band = ring * scale_;
  Mask* m = mask(round, d.w, d.h, r, band, colour);
  if (!m) return;
  SDL_SetTextureAlphaMod(m->texture, colour.a);
  auto copy = [&](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    SDL_Rect src{x, y, w, h};
    SDL_FRect dst = toStage({d.x + x, d.y + y, w, h}, Place{placeScale_, placeX_, placeY_});
    renderCopy(renderer_, m->texture, &src, dst);
  };
  // A rounded box is only soft along its edges: rows and columns farther in than the corners are
  // either wholly covered (fill) or empty (ring), so only the edge bands are blended.
  const int edge = round ? static_cast<int>(std::ceil(std::max(std::min(r, std::min(d.w, d.h) / 2.0), band))) + 1 : 0;
  if (!round || 2 * edge >= d.h || 2 * edge >= d.w || (ring <= 0 && colour.a != 255)) {
    copy(0, 0, d.w, d.h);
    return;
  }
  copy(0, 0, d.w, edge);
  copy(0, d.h - edge, d.w, edge);
  if (ring > 0) {
    copy(0, edge, edge, d.h - 2 * edge);
    copy(d.w - edge, edge, edge, d.h - 2 * edge);
  } else {
    render::fillRect(renderer_, {d.x, d.y + edge, d.w, d.h - 2 * edge}, colour, Place{placeScale_, placeX_, placeY_});
  }
}

void Renderer::sweepCaches() {
  for (const std::string& key : fedMasks_)
    if (auto it = masks_.find(key); it != masks_.end() && it->second.used != frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      maskPixels_ -= it->second.pixels;
      masks_.erase(it);
    }
  fedMasks_.clear();
  // A flat look not drawn this frame is gone with its screen (or has moved).
  for (auto it = flats_.begin(); it != flats_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    flatPixels_ -= static_cast<size_t>(it->second.w) * static_cast<size_t>(it->second.h);
    it = flats_.erase(it);
  }
  if (maskPixels_ > kMaskBudget)
    for (auto it = masks_.begin(); it != masks_.end();) {
      if (it->second.used == frame_) {
        ++it;
        continue;
      }
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      maskPixels_ -= it->second.pixels;
      it = masks_.erase(it);
    }
  if (lines_.size() > kCacheSoftLimit)
    for (auto it = lines_.begin(); it != lines_.end();) {
      if (it->second.used == frame_) {
        ++it;
        continue;
      }
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    }
  if (layouts_.size() > kCacheSoftLimit)
    std::erase_if(layouts_, [this](const auto& entry) { return entry.second.used != frame_; });
}

// ---- looks

void Renderer::drawLayer(const Layer& layer, const LayerState& st, double x, double y) {
  if (layer.shape != Shape::Rect) flushClear();
  stage::Box box = shifted(st.box, x, y);
  SDL_Color fill = toSdl(st.colour, st.opacity);
  SDL_Color edge = toSdl(layer.outlineColour, st.opacity);
  switch (layer.shape) {
    case Shape::Rect: {
      const DeviceRect d = toDevice(box, scale_);
      // The first thing of a frame, opaque over the whole stage (and the stage is the whole
      // output): clearing with its colour gives the same pixels for one pass less.
      if (clearPending_ && fullStage_ && fill.a == 255 && d.x <= 0 && d.y <= 0 && d.x + d.w >= outputW_ &&
          d.y + d.h >= outputH_) {
        clearPending_ = false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
        renderClear(renderer_);
      } else {
        flushClear();
        render::fillRect(renderer_, d, fill, Place{placeScale_, placeX_, placeY_});
      }
      if (layer.outlineWidth > 0) strokeRect(renderer_, d, layer.outlineWidth, edge, scale_, Place{placeScale_, placeX_, placeY_});
      break;
    }
    case Shape::Round:
    case Shape::Ellipse: {
      bool round = layer.shape == Shape::Round;
      drawShape(round, box, layer.radius, 0, fill);
      if (layer.outlineWidth > 0) drawShape(round, box, layer.radius, layer.outlineWidth, edge);
      break;
    }
    case Shape::Text: {
      TextStyle style;
      style.maxSize = layer.textSize ? layer.textSize : std::clamp(static_cast<int>(box.h), 1, 200);
      style.minSize = std::min(layer.minTextSize, style.maxSize);
      style.bold = layer.bold;
      style.align = layer.align;
      style.padding = 0;
      drawText(layer.text, box, style, fill, nullptr);
      break;
    }
    case Shape::Picture:
      if (fill.a == 0) break;
      if (Picture* p = picture(layer.file)) {
        SDL_FRect dst = toStage(toDevice(box, scale_), Place{placeScale_, placeX_, placeY_});
        SDL_SetTextureColorMod(p->texture, fill.r, fill.g, fill.b);
        SDL_SetTextureAlphaMod(p->texture, fill.a);
        renderCopy(renderer_, p->texture, nullptr, dst);
      }
      break;
  }
}

void Renderer::drawLook(const stage::Thing& thing, const stage::ClipClass& cls, int frame, double x, double y) {
  const Look& look = lookOf(cls);
  for (const Layer& layer : look.layers)
    if (layer.showsOn(frame)) drawLayer(layer, layer.at(frame, thing.width(), thing.height()), x, y);
}

// ---- flat looks

// A look whose every frame is the same: one frame, or layers without keys that show on all frames.
// Text layers are left to draw each frame, as they report what they set (drawnTexts()).
bool Renderer::lookIsFixed(const stage::ClipClass& cls) {
  auto it = fixed_.find(&cls);
  if (it != fixed_.end()) return it->second;
  const Look& look = lookOf(cls);
  bool fixed = look.layers.size() >= kFlatMinLayers;
  for (const Layer& layer : look.layers) {
    if (layer.shape == Shape::Text) fixed = false;
    if (cls.frames > 1 && (!layer.boxKeys.empty() || !layer.colourKeys.empty() || !layer.opacityKeys.empty() ||
                           layer.firstFrame > 1 || layer.lastFrame < cls.frames))
      fixed = false;
  }
  return fixed_.emplace(&cls, fixed).first->second;
}

void Renderer::releaseFlats() {
  for (auto& [_, f] : flats_)
    if (f.texture) SDL_DestroyTexture(f.texture);
  flats_.clear();
  flatPixels_ = 0;
}

bool Renderer::drawFlat(const stage::Thing& thing, const stage::ClipClass& cls, double x, double y) {
  if (!inFrame_ || !lookIsFixed(cls) || SDL_GetRenderTarget(renderer_)) return false;
  const int frame = thing.currentFrame();
  // Where the layers land, cut to the stage: what the texture must hold.
  DeviceRect area{};
  bool any = false;
  for (const Layer& layer : lookOf(cls).layers) {
    if (!layer.showsOn(frame)) continue;
    DeviceRect d = toDevice(shifted(layer.at(frame, thing.width(), thing.height()).box, x, y), scale_);
    if (d.w <= 0 || d.h <= 0) continue;
    if (!any) area = d;
    int x1 = std::max(area.x + area.w, d.x + d.w), y1 = std::max(area.y + area.h, d.y + d.h);
    area.x = std::min(area.x, d.x);
    area.y = std::min(area.y, d.y);
    area.w = x1 - area.x;
    area.h = y1 - area.y;
    any = true;
  }
  const int stageW = static_cast<int>(std::lround(targetW_ * scale_)), stageH = static_cast<int>(std::lround(targetH_ * scale_));
  area = intersect(area, {0, 0, stageW, stageH});
  if (!any || area.w <= 0 || area.h <= 0) return false;

  // The exact place is part of the key: pixels are rounded from stage units, so a look a fraction of
  // a pixel away may round differently.
  char key[160];
  std::snprintf(key, sizeof key, "%p|%d|%a|%a|%a|%a|%a", static_cast<const void*>(&cls), frame, x, y, thing.width(),
                thing.height(), scale_);
  auto it = flats_.find(key);
  if (it == flats_.end()) {
    const size_t pixels = static_cast<size_t>(area.w) * static_cast<size_t>(area.h);
    if (flatPixels_ + pixels > kFlatStages * static_cast<size_t>(stageW) * static_cast<size_t>(stageH)) return false;
    flatPixels_ += pixels;
    flats_.emplace(key, FlatLook{nullptr, area.x, area.y, area.w, area.h, false, false, frame_});
    return false;
  }
  FlatLook& flat = it->second;
  if (flat.seen == frame_) return false;  // a second clip in the same place this frame
  const bool standing = flat.seen + 1 == frame_;
  flat.seen = frame_;
  if (flat.failed || (!flat.texture && (!standing || !buildFlat(flat, thing, cls, x, y)))) return false;
  // An opaque look over the whole output needs no clear beneath it.
  if (clearPending_ && fullStage_ && flat.opaque && flat.x <= 0 && flat.y <= 0 && flat.x + flat.w >= outputW_ &&
      flat.y + flat.h >= outputH_)
    clearPending_ = false;
  flushClear();
  SDL_FRect dst = toStage({flat.x, flat.y, flat.w, flat.h}, Place{placeScale_, placeX_, placeY_});
  renderCopy(renderer_, flat.texture, nullptr, dst);
  return true;
}

// Draws the layers into a target texture, then keeps them as a plain texture: blending onto a clear
// texture leaves colours multiplied by their coverage, which are divided out so that the copy can
// blend as every other texture does (SDL's software renderer knows no premultiplied blending).
bool Renderer::buildFlat(FlatLook& flat, const stage::Thing& thing, const stage::ClipClass& cls, double x, double y) {
  flat.failed = true;
  flushClear();
  SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, flat.w, flat.h);
  if (!canvas) return false;
  std::vector<FrameOp>* const recording = gRecord;
  gRecord = nullptr;
  std::vector<Uint32> px(static_cast<size_t>(flat.w) * static_cast<size_t>(flat.h));
  bool read = false;
  if (SDL_SetRenderTarget(renderer_, canvas) == 0) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    placeScale_ = 1;
    placeX_ = flat.x;
    placeY_ = flat.y;
    flattening_ = true;
    drawLook(thing, cls, thing.currentFrame(), x, y);
    flattening_ = false;
    placeScale_ = scale_;
    placeX_ = placeY_ = 0;
    read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), flat.w * 4) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  gRecord = recording;
  SDL_DestroyTexture(canvas);
  if (!read) return false;
  bool opaque = true;
  for (Uint32& p : px) {
    const Uint32 a = p >> 24;
    if (a == 255) continue;
    opaque = false;
    if (a == 0) {
      p = 0;
      continue;
    }
    auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
    p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, flat.w, flat.h);
  if (!t) return false;
  SDL_UpdateTexture(t, nullptr, px.data(), flat.w * 4);
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  flat.texture = t;
  flat.opaque = opaque;
  flat.failed = false;
  ++stats_.looksFlattened;
  return true;
}

void Renderer::flushClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, background_.a);
  renderClear(renderer_);
}

// ---- buttons and fields

void Renderer::drawButton(const stage::Thing& thing, double x, double y) {
  flushClear();
  const bool pressed = &thing == pressed_;
  const stage::Box box{x, y, thing.width(), thing.height()};
  const auto& style = thing.def().style;
  const stage::ClipClass* cls = thing.clipClass();
  auto highlight = [&] {
    drawShape(true, box, std::min(12.0, box.h / 2), 0, SDL_Color{255, 255, 255, 48});
  };
  stage::Box captionBox = box;
  if (cls && cls->look.is_array() && !cls->look.empty()) {
    drawLook(thing, *cls, pressed && cls->frames >= 2 ? 2 : 1, x, y);
    if (pressed && cls->frames < 2) highlight();
  } else if (style == "hit") {
    if (pressed) highlight();
    return;
  } else {
    double depth = std::min(kPlateDepth, box.h / 4);
    double radius = std::min(14.0, box.h / 2);
    stage::Box plate{box.x, box.y + (pressed ? depth - 1 : 0), box.w, box.h - depth};
    if (!pressed) drawShape(true, {box.x, box.y + depth, box.w, box.h - depth}, radius, 0, toSdl(kPlateEdge, 1));
    drawShape(true, plate, radius, 0, toSdl(pressed ? kPlatePressed : kPlate, 1));
    drawShape(true, plate, radius, 2, toSdl(kPlateEdge, 1));
    captionBox = plate;
  }
  if (!thing.text().empty()) {
    const TextStyle& caption = textStyle("button");
    drawText(thing.text(), captionBox, caption, caption.colour, &thing);
  }
}

void Renderer::drawField(const stage::Thing& thing, double x, double y) {
  flushClear();
  const stage::Box box{x, y, thing.width(), thing.height()};
  if (thing.kind() == stage::Kind::Text) {
    const TextStyle& style = textStyle(thing.def().style);
    drawText(thing.text(), box, style, style.colour, &thing);
    return;
  }
  const TextStyle& base = textStyle("input");
  const bool focused = &thing == focus_;
  const double radius = std::min(8.0, box.h / 2);
  drawShape(true, box, radius, 0, SDL_Color{255, 255, 255, 255});
  drawShape(true, box, radius, focused ? 3 : 2, focused ? SDL_Color{247, 183, 51, 255} : SDL_Color{120, 130, 160, 255});
  // A name longer than the field scrolls: its end (where the caret is) stays in sight.
  TextStyle style = base;
  if (hasFont() && layout(thing.text(), box.w, box.h, base).width > box.w - 2 * base.padding) style.align = Align::Right;
  SDL_Rect clip{static_cast<int>(std::floor(box.x + 2)), static_cast<int>(std::floor(box.y + 2)), static_cast<int>(box.w - 4),
                static_cast<int>(box.h - 4)};
  renderClip(renderer_, &clip);
  drawText(thing.text(), box, style, style.colour, &thing, focused);
  renderClip(renderer_, nullptr);
}

// ---- text

const TextLayout* Renderer::drawText(const std::string& text, const stage::Box& box, const TextStyle& style, SDL_Color colour,
                                     const stage::Thing* owner, bool caret) {
  if (!hasFont()) return nullptr;
  const TextLayout& l = layout(text, box.w, box.h, style);
  drawn_.push_back(DrawnText{owner, box, &l});
  const stage::Box inner{box.x + style.padding, box.y + style.padding, std::max(0.0, box.w - 2 * style.padding),
                         std::max(0.0, box.h - 2 * style.padding)};
  // Centred in the box; a text taller than its box (it could not be fitted) starts at the top.
  double top = l.height > inner.h ? inner.y : inner.y + (inner.h - l.height) / 2;
  const int px = std::max(1, static_cast<int>(std::lround(l.size * scale_)));
  auto lineX = [&](const TextLine& line) {
    switch (style.align) {
      case Align::Left: return inner.x;
      case Align::Right: return inner.x + inner.w - line.width;
      case Align::Centre: break;
    }
    return inner.x + (inner.w - line.width) / 2;
  };
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const TextLine& line = l.lines[i];
    std::string_view shown = std::string_view(text).substr(line.begin, line.hangFrom - line.begin);
    if (shown.find_first_not_of(' ') == std::string_view::npos) continue;
    LineTexture* t = lineTexture(shown, px, l.bold, colour);
    if (!t) continue;
    SDL_FRect dst = toStage({static_cast<int>(std::lround(lineX(line) * scale_)),
                             static_cast<int>(std::lround((top + static_cast<double>(i) * l.lineSkip) * scale_)), t->w, t->h},
                            Place{placeScale_, placeX_, placeY_});
    SDL_SetTextureAlphaMod(t->texture, colour.a);
    renderCopy(renderer_, t->texture, nullptr, dst);
  }
  if (caret) {
    double cx = inner.x, cy = inner.y + (inner.h - font_.height(l.size, l.bold)) / 2;
    if (!l.lines.empty()) {
      cx = lineX(l.lines.back()) + l.lines.back().width;
      cy = top + static_cast<double>(l.lines.size() - 1) * l.lineSkip;
    } else if (style.align != Align::Left) {
      cx = style.align == Align::Right ? inner.x + inner.w : inner.x + inner.w / 2;
    }
    fillRect({std::min(cx, inner.x + inner.w - 2), cy, 2, static_cast<double>(font_.height(l.size, l.bold))}, colour);
  }
  return &l;
}

// ---- frame

void Renderer::measureTarget() {
  int lw = 0, lh = 0, ow = 0, oh = 0;
  float sx = 1, sy = 1;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  scale_ = sy > 0 ? sy : 1;
  targetW_ = lw > 0 ? lw : ow / scale_;
  targetH_ = lh > 0 ? lh : oh / scale_;
  placeScale_ = scale_;
  placeX_ = placeY_ = 0;
  if (ow != outputW_ || oh != outputH_) releaseFlats();
  outputW_ = ow;
  outputH_ = oh;
  SDL_Rect vp{};
  SDL_RenderGetViewport(renderer_, &vp);
  fullStage_ = vp.x == 0 && vp.y == 0 && std::lround(targetW_ * scale_) == ow && std::lround(targetH_ * scale_) == oh;
  stageArea_ = fullStage_ ? SDL_Rect{0, 0, ow, oh} : letterboxArea(lw, lh, sy, ow, oh, vp);
}

// SDL keeps the letterboxed stage's place in output pixels to itself and reports it only rounded to
// stage units, so it is worked out as SDL does and trusted only if it agrees with that report.
SDL_Rect Renderer::letterboxArea(int lw, int lh, float scale, int ow, int oh, const SDL_Rect& vp) {
  if (lw <= 0 || lh <= 0 || scale <= 0 || ow <= 0 || oh <= 0) return {};
  SDL_Rect a{0, 0, ow, oh};
  if (static_cast<float>(lw) / static_cast<float>(lh) > static_cast<float>(ow) / static_cast<float>(oh)) {
    a.h = static_cast<int>(std::floor(static_cast<float>(lh) * scale));
    a.y = (oh - a.h) / 2;
  } else {
    a.w = static_cast<int>(std::floor(static_cast<float>(lw) * scale));
    a.x = (ow - a.w) / 2;
  }
  auto units = [scale](int px) { return static_cast<int>(static_cast<double>(px) / static_cast<double>(scale)); };
  if (a.w <= 0 || a.h <= 0 || units(a.x) != vp.x || units(a.y) != vp.y || units(a.w) != vp.w || units(a.h) != vp.h)
    return {};
  return a;
}

bool Renderer::offTarget(double x, double y, double w, double h) const {
  // Layers may reach a little beyond their clip's box, so only things well away are dropped; things
  // out of view by design sit very far off.
  return x + w < -targetW_ || x > 2 * targetW_ || y + h < -targetH_ || y > 2 * targetH_;
}

void Renderer::drawContent(const stage::Thing& thing, double x, double y) {
  if (offTarget(x, y, thing.width(), thing.height())) return;
  switch (thing.kind()) {
    case stage::Kind::Clip:
      if (const stage::ClipClass* cls = thing.clipClass())
        if (!drawFlat(thing, *cls, x, y)) drawLook(thing, *cls, thing.currentFrame(), x, y);
      break;
    case stage::Kind::Button: drawButton(thing, x, y); break;
    case stage::Kind::Text:
    case stage::Kind::Input: drawField(thing, x, y); break;
  }
}

void Renderer::drawTree(const stage::Thing& thing, double x, double y) {
  drawContent(thing, x, y);
  for (const auto& child : thing.children()) drawTree(*child, x + child->x(), y + child->y());
}

void Renderer::drawThing(const stage::Thing& thing, double x, double y) {
  measureTarget();
  drawTree(thing, x, y);
}

void Renderer::draw(const stage::Stage& stage) {
  ++frame_;
  drawn_.clear();
  measureTarget();
  clearPending_ = true;
  inFrame_ = true;
  // Only a frame on the screen itself, whose stage's place in it is known, can be kept and copied
  // back one to one.
  const bool keep = stageArea_.w > 0 && !SDL_GetRenderTarget(renderer_);
  ops_.clear();
  if (keep) gRecord = &ops_;
  for (const auto& thing : stage.things()) drawTree(*thing, thing->x(), thing->y());
  flushClear();
  gRecord = nullptr;
  inFrame_ = false;
  if (keep) drawKept();
  sweepCaches();
}

// A standing screen still costs every blended copy of every layer each frame; once a frame is drawn
// as the one before it, its pixels are kept and later such frames are one opaque copy. Any texture
// built since could reuse the address of one the kept frame drew, so that ends the keeping.
void Renderer::drawKept() {
  const uint64_t built = stats_.texturesBuilt + stats_.looksFlattened;
  const SDL_Rect& a = stageArea_;
  const bool sameArea = a.x == keptArea_.x && a.y == keptArea_.y && a.w == keptArea_.w && a.h == keptArea_.h;
  // Letterboxed, the kept pixels are the stage's alone: the frame's clear, which covers the whole
  // output, is what paints the bars, so it must come first to be done again before the copy.
  const bool bars = !fullStage_;
  const bool clearsFirst = !ops_.empty() && ops_.front().kind == FrameOp::Clear;
  const bool same = built == keptBuilt_ && sameArea && ops_ == lastOps_ && (!bars || clearsFirst);
  if (same && kept_) {
    ++stats_.framesKept;
    if (bars) {
      const FrameOp& clear = ops_.front();
      SDL_SetRenderDrawBlendMode(renderer_, clear.blend);
      SDL_SetRenderDrawColor(renderer_, clear.colour.r, clear.colour.g, clear.colour.b, clear.colour.a);
      SDL_RenderClear(renderer_);
    }
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    if (bars) {
      const SDL_FRect dst = toStage({0, 0, a.w, a.h}, Place{scale_, 0, 0});
      SDL_RenderCopyF(renderer_, kept_, nullptr, &dst);
    } else {
      SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    }
    return;
  }
  replay(renderer_, ops_);
  if (kept_) {
    SDL_DestroyTexture(kept_);
    kept_ = nullptr;
  }
  if (same) {
    // SDL reads only within the stage's place, and takes the rectangle in output pixels.
    std::vector<Uint32> px(static_cast<size_t>(a.w) * static_cast<size_t>(a.h));
    if (SDL_RenderReadPixels(renderer_, &a, SDL_PIXELFORMAT_ARGB8888, px.data(), a.w * 4) == 0) {
      kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, a.w, a.h);
      if (kept_) SDL_UpdateTexture(kept_, nullptr, px.data(), a.w * 4);
    }
  }
  keptBuilt_ = built;
  keptArea_ = a;
  std::swap(lastOps_, ops_);
}

}  // namespace morvane::render
