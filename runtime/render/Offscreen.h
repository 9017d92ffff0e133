// Pictures drawn without a window: SDL's software renderer on a memory surface. Needs no display
// and no SDL_Init; used for saved pictures of clips, screenshots of screens and tests.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "runtime/render/Renderer.h"
#include "runtime/stage/Stage.h"

namespace morvane::render {

class Offscreen {
 public:
  // A width x height picture, every pixel opaque white. `fontPath` empty: findFont(). `picturesDir`
  // empty: the renderer's default. ok() is false when the size is not positive or SDL refuses.
  Offscreen(int width, int height, const std::string& fontPath = {}, const std::string& picturesDir = {});
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  // Valid only when ok().
  Renderer& renderer() { return *renderer_; }
  SDL_Surface* surface() const { return surface_; }
  // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the picture.
  Uint32 pixel(int x, int y) const;
  // Writes the picture as PNG; false (SDL_GetError() says why) when it cannot.
  bool savePng(const std::string& path) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

// Draws `clip`'s own content (its look at its current frame and its children) in its own
// coordinates, its top-left at the picture's top-left whatever its place on the stage, into a
// width x height picture that starts opaque white; what lies beyond the picture is cut. Writes it
// to `pngPath`. `fontPath` empty: findFont(). False when the size is not positive or the picture
// cannot be made or written.
bool renderClipToPng(const stage::Thing& clip, int width, int height, const std::string& pngPath,
                     const std::string& fontPath, const std::string& picturesDir = {});

// Draws the stage's current screen as the game shows it, at the stage's size, and writes it to
// `pngPath`. `pressed` and `focus` as Renderer::setPressed and setFocus. False as above.
bool renderStageToPng(const stage::Stage& stage, const std::string& pngPath, const std::string& fontPath = {},
                      const std::string& picturesDir = {}, const stage::Thing* pressed = nullptr,
                      const stage::Thing* focus = nullptr);

}  // namespace morvane::render
