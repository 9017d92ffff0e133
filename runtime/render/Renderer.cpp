#include "runtime/render/Renderer.h"

#include <algorithm>

namespace morvane::render {

namespace {

SDL_Color parseColour(const std::string& hex, SDL_Color fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  try {
    unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
    return SDL_Color{static_cast<Uint8>(v >> 16), static_cast<Uint8>((v >> 8) & 0xFF), static_cast<Uint8>(v & 0xFF), 255};
  } catch (const std::exception&) {
    return fallback;
  }
}

constexpr size_t kTextCacheSize = 512;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
  if (!fontPath.empty() && TTF_WasInit() == 0 && TTF_Init() != 0) return;
  if (!fontPath.empty()) {
    if (TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16)) {
      fonts_[16] = probe;
      fontPath_ = fontPath;
    }
  }
}

Renderer::~Renderer() {
  for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [_, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* Renderer::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), size);
  fonts_[size] = f;
  return f;
}

Renderer::CachedText& Renderer::textTexture(const std::string& text, int size, SDL_Color c, int wrapWidth) {
  std::string key = std::to_string(size) + ":" + std::to_string(wrapWidth) + ":" + std::to_string(c.r) + "," +
                    std::to_string(c.g) + "," + std::to_string(c.b) + ":" + text;
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  if (texts_.size() >= kTextCacheSize) {
    auto old = texts_.find(textOrder_.front());
    if (old != texts_.end()) {
      SDL_DestroyTexture(old->second.texture);
      texts_.erase(old);
    }
    textOrder_.pop_front();
  }
  CachedText entry;
  if (TTF_Font* f = font(size)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), c, static_cast<Uint32>(std::max(wrapWidth, 1)))) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
      entry.w = s->w;
      entry.h = s->h;
      SDL_FreeSurface(s);
    }
  }
  textOrder_.push_back(key);
  return texts_[key] = entry;
}

void Renderer::drawText(const std::string& text, const SDL_FRect& box, int size, SDL_Color color, bool centre) {
  if (text.empty() || fontPath_.empty()) return;
  CachedText& t = textTexture(text, size, color, static_cast<int>(box.w));
  if (!t.texture) return;
  float w = static_cast<float>(std::min<double>(t.w, box.w)), h = static_cast<float>(std::min<double>(t.h, box.h));
  SDL_Rect src{0, 0, static_cast<int>(w), static_cast<int>(h)};
  SDL_FRect dst{centre ? box.x + (box.w - w) / 2 : box.x, box.y + (box.h - h) / 2, w, h};
  SDL_RenderCopyF(renderer_, t.texture, &src, &dst);
}

void Renderer::drawThing(const stage::Thing& thing, double ox, double oy) {
  SDL_FRect box{static_cast<float>(ox + thing.x()), static_cast<float>(oy + thing.y()), static_cast<float>(thing.width()),
                static_cast<float>(thing.height())};
  const auto& def = thing.def();
  switch (thing.kind()) {
    case stage::Kind::Clip: {
      SDL_Color fill{60, 60, 90, 255};
      if (auto* cls = thing.clipClass(); cls && cls->look.is_array() && !cls->look.empty() && cls->look[0].is_object())
        fill = parseColour(cls->look[0].value("color", ""), fill);
      SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
      SDL_RenderFillRectF(renderer_, &box);
      break;
    }
    case stage::Kind::Button:
      SDL_SetRenderDrawColor(renderer_, 250, 180, 40, 255);
      SDL_RenderFillRectF(renderer_, &box);
      SDL_SetRenderDrawColor(renderer_, 120, 70, 0, 255);
      SDL_RenderDrawRectF(renderer_, &box);
      drawText(thing.text().empty() ? thing.name() : thing.text(), box, 22, SDL_Color{40, 20, 0, 255}, true);
      break;
    case stage::Kind::Text:
      drawText(thing.text(), box, def.style == "title" ? 34 : 20, SDL_Color{255, 255, 255, 255}, def.style != "left");
      break;
    case stage::Kind::Input:
      SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
      SDL_RenderFillRectF(renderer_, &box);
      drawText(thing.text(), box, 20, SDL_Color{0, 0, 0, 255}, false);
      break;
  }
  for (auto& child : thing.children()) drawThing(*child, box.x, box.y);
}

void Renderer::draw(const stage::Stage& stage) {
  SDL_SetRenderDrawColor(renderer_, 12, 14, 30, 255);
  SDL_RenderClear(renderer_);
  for (auto& thing : stage.things()) drawThing(*thing, 0, 0);
}

}  // namespace morvane::render
