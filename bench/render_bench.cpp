// Drawing: one frame of the busiest real screen in a 1920x1080 target (SDL's software renderer on a
// memory surface, the stage letterboxed as the app shows it) with caches warm, and the fitting of
// a long question the first time it is shown.
#include <benchmark/benchmark.h>

// Without the desktop libraries (a build with MORVANE_BUILD_APP off) there is nothing to draw with,
// and SDL's headers are not on the include path: the file is then empty.
#if __has_include(<SDL.h>)
#include <SDL.h>

#include <functional>
#include <memory>

#include "questions/Bank.h"
#include "runtime/render/Renderer.h"

namespace {

using namespace morvane;

const stage::Assets& realAssets() {
  static const stage::Assets assets = stage::Assets::load(MORVANE_SOURCE_DIR "/assets");
  return assets;
}

size_t countThings(const std::vector<std::unique_ptr<stage::Thing>>& things) {
  size_t n = 0;
  for (const auto& t : things) n += 1 + countThings(t->children());
  return n;
}

void fillEmptyFields(const std::vector<std::unique_ptr<stage::Thing>>& things, const bank::Record& r) {
  for (const auto& t : things) {
    if (t->kind() != stage::Kind::Clip && t->text().empty())
      t->setText(t->def().style == "question" ? std::string(r.question) : t->def().style == "answer" ? std::string(r.a2) : "12345");
    fillEmptyFields(t->children(), r);
  }
}

const bank::Record& longQuestion() {
  const bank::Record* best = nullptr;
  for (int s = 1; s <= bank::kSetCount; ++s)
    for (int n = 1; n <= bank::kRecordsPerSet; ++n)
      if (const bank::Record* r = bank::find(s, n); r && (!best || r->question.size() > best->question.size())) best = r;
  if (!best) std::abort();
  return *best;
}

void BM_DrawBusiestScreen1080p(benchmark::State& state) {
  stage::Stage stage(realAssets());
  stage.setDiagnostics([](const std::string&) {});
  int busiest = 0;
  size_t most = 0;
  for (const auto& s : realAssets().stretches) {
    stage.gotoAndStop(s.first);
    if (size_t n = countThings(stage.things()); n > most) {
      most = n;
      busiest = s.first;
    }
  }
  stage.gotoAndStop(busiest);
  fillEmptyFields(stage.things(), longQuestion());

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  SDL_RenderSetLogicalSize(sdl, static_cast<int>(realAssets().stageWidth), static_cast<int>(realAssets().stageHeight));
  {
    render::Renderer renderer(sdl, render::findFont());
    if (!renderer.hasFont()) state.SkipWithError("no font");
    renderer.draw(stage);
    SDL_RenderFlush(sdl);
    const auto built = renderer.stats().texturesBuilt;
    for (auto _ : state) {
      renderer.draw(stage);
      SDL_RenderFlush(sdl);
      benchmark::DoNotOptimize(target->pixels);
    }
    if (renderer.stats().texturesBuilt != built) state.SkipWithError("a warm frame built textures");
    state.SetLabel(stage.screen() + ", " + std::to_string(most) + " things");
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_DrawBusiestScreen1080p)->Unit(benchmark::kMicrosecond);

void BM_FitLongQuestion(benchmark::State& state) {
  render::Font font(render::findFont());
  const std::string question(longQuestion().question);
  const render::TextStyle& style = render::textStyle("question");
  for (auto _ : state) benchmark::DoNotOptimize(render::fitInStyle(font, question, 420, 230, style));
}
BENCHMARK(BM_FitLongQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
