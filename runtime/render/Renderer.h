// Draws the display list with SDL2 and SDL2_ttf. It only reads the stage; text textures are cached
// by content and size, so a frame that changes nothing builds nothing.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "runtime/stage/Stage.h"

namespace morvane::render {

class Renderer {
 public:
  // `fontPath` is a TrueType font; without one, texts are left out and boxes still draw.
  Renderer(SDL_Renderer* renderer, const std::string& fontPath);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool hasFont() const { return !fontPath_.empty(); }
  void draw(const stage::Stage& stage);

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  void drawThing(const stage::Thing& thing, double ox, double oy);
  void drawText(const std::string& text, const SDL_FRect& box, int size, SDL_Color color, bool centre);
  CachedText& textTexture(const std::string& text, int size, SDL_Color color, int wrapWidth);
  TTF_Font* font(int size);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, CachedText> texts_;
  std::list<std::string> textOrder_;  // oldest first, to cap the cache
};

}  // namespace morvane::render
