/*
 * Draws a clip or a whole stage into memory and saves it as PNG. The constructor builds a surface,
 * a software renderer on it and then the Renderer; stopping early leaves renderer_ null, which
 * ok() reports and both free functions test before drawing. SDL may queue drawing, so reading or
 * saving the pixels flushes it first.
 */
#include "runtime/render/Offscreen.h"

#include <SDL_image.h>

#include <cmath>

namespace morvane::render {

Offscreen::Offscreen(int width, int height, const std::string& fontPath, const std::string& picturesDir) {
  if (width <= 0 || height <= 0) return;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!surface_) return;
  // drawThing, unlike draw, does not request a clear, so a clip's picture relies on this white.
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 255, 255, 255, 255));
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) return;
  renderer_ = std::make_unique<Renderer>(sdl_, fontPath.empty() ? findFont() : fontPath);
  if (!picturesDir.empty()) renderer_->setPicturesDir(picturesDir);
  renderer_->setBackground(SDL_Color{255, 255, 255, 255});
}

// The order matters: Renderer destroys its textures, which must happen while the SDL renderer
// exists, and that renderer draws into the surface, so the surface goes last.
Offscreen::~Offscreen() {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

Uint32 Offscreen::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  if (sdl_) SDL_RenderFlush(sdl_);
  // The pitch is a row's length in bytes, hence the division by 4 to step in 32-bit pixels.
  Uint32 raw = static_cast<const Uint32*>(surface_->pixels)[static_cast<size_t>(y) * (surface_->pitch / 4) + static_cast<size_t>(x)];
  Uint8 r, g, b, a;
  // The format has no alpha channel, so SDL reports 255 and a pixel inside the picture never reads
  // as 0.
  SDL_GetRGBA(raw, surface_->format, &r, &g, &b, &a);
  return (Uint32{r} << 24) | (Uint32{g} << 16) | (Uint32{b} << 8) | a;
}

bool Offscreen::savePng(const std::string& path) const {
  if (!surface_) return false;
  if (sdl_) SDL_RenderFlush(sdl_);
  return IMG_SavePNG(surface_, path.c_str()) == 0;
}

bool renderClipToPng(const stage::Thing& clip, int width, int height, const std::string& pngPath, const std::string& fontPath,
                     const std::string& picturesDir) {
  Offscreen out(width, height, fontPath, picturesDir);
  if (!out.ok()) return false;
  out.renderer().drawThing(clip, 0, 0);
  return out.savePng(pngPath);
}

bool renderStageToPng(const stage::Stage& stage, const std::string& pngPath, const std::string& fontPath,
                      const std::string& picturesDir, const stage::Thing* pressed, const stage::Thing* focus) {
  const auto& a = stage.assets();
  Offscreen out(static_cast<int>(std::lround(a.stageWidth)), static_cast<int>(std::lround(a.stageHeight)), fontPath, picturesDir);
  if (!out.ok()) return false;
  out.renderer().setBackground(kStageColour);
  // Both are matched by address while drawing, so they must point to things of this very stage.
  out.renderer().setPressed(pressed);
  out.renderer().setFocus(focus);
  out.renderer().draw(stage);
  return out.savePng(pngPath);
}

}  // namespace morvane::render
