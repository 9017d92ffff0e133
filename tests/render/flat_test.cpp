// Looks that cannot change between frames are drawn once into a texture and copied after: the copy
// must look like the layers drawn one by one, and only looks that stand still and never change may
// be copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/render/Renderer.h"
#include "tests/render/Support.h"

namespace morvane::render {
namespace {

using testing::outDir;
using testing::realAssets;

// SDL's software renderer on a memory surface, optionally letterboxed to a 480 x 800 stage.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  Target(int w, int h, bool letterbox) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    if (letterbox) SDL_RenderSetLogicalSize(sdl, 480, 800);
  }
  ~Target() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() const {
    SDL_RenderFlush(sdl);
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    return {p, p + static_cast<size_t>(surface->pitch / 4) * static_cast<size_t>(surface->h)};
  }
};

// The largest difference of any channel of any pixel.
int largestDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)));
  return most;
}

void expectFlatLooksAlike(const stage::Stage& stage, int w, int h, bool letterbox) {
  Target target(w, h, letterbox);
  ASSERT_TRUE(target.sdl);
  Renderer r(target.sdl, findFont());
  r.draw(stage);
  const auto layered = target.pixels();
  EXPECT_EQ(r.stats().looksFlattened, 0u);  // a look seen once is drawn layer by layer
  r.draw(stage);
  const auto flat = target.pixels();
  EXPECT_GT(r.stats().looksFlattened, 0u);
  // Dividing out the coverage of translucent pixels may move a channel by a unit or two.
  EXPECT_LE(largestDifference(layered, flat), 2);
  const Renderer::Stats before = r.stats();
  r.draw(stage);
  EXPECT_EQ(r.stats().looksFlattened, before.looksFlattened);
  EXPECT_EQ(r.stats().texturesBuilt, before.texturesBuilt);
  EXPECT_EQ(target.pixels(), flat);
}

TEST(FlatLook, TheBusiestScreenLooksTheSameCopiedAsDrawnLayerByLayer) {
  stage::Stage stage(realAssets());
  stage.setDiagnostics([](const std::string&) {});
  stage.gotoAndStop("highscores");
  {
    SCOPED_TRACE("letterboxed at 1920 x 1080");
    expectFlatLooksAlike(stage, 1920, 1080, true);
  }
  {
    SCOPED_TRACE("the stage filling the output");
    expectFlatLooksAlike(stage, 480, 800, false);
  }
}

TEST(FlatLook, ALetterboxedStandingScreenKeptLooksAsDrawnDirectly) {
  stage::Stage stage(realAssets());
  stage.setDiagnostics([](const std::string&) {});
  stage.gotoAndStop("highscores");
  Target target(1920, 1080, true);
  ASSERT_TRUE(target.sdl);
  Renderer r(target.sdl, findFont());
  r.draw(stage);
  const auto direct = target.pixels();
  for (int i = 0; i < 6; ++i) {
    // Scribbled over, so that bars or stage left undrawn by a later frame would show.
    SDL_FillRect(target.surface, nullptr, 0xFFFFFFFF);
    r.draw(stage);
  }
  EXPECT_GT(r.stats().framesKept, 0u) << "the later frames are copies of the kept screen";
  EXPECT_LE(largestDifference(direct, target.pixels()), 2);
}

TEST(FlatLook, OnlyAStandingUnchangingLookIsCopied) {
  const std::string dir = outDir("flat");
  std::filesystem::create_directories(dir + "/screens");
  std::filesystem::create_directories(dir + "/clips");
  std::ofstream(dir + "/timeline.json")
      << R"({"frameRate": 30, "stage": {"width": 480, "height": 800}, "totalFrames": 1, "labels": {"s": 1},)"
      << R"( "screens": [{"label": "s", "first": 1, "last": 1}]})";
  std::ofstream(dir + "/clips/c.json") << R"({
      "still": {"frames": 1, "look": [
        {"shape": "ellipse", "box": [-30, -20, 260, 140], "color": "#ffc93c", "opacity": 0.3},
        {"shape": "round", "box": [10, 10, 180, 60], "color": "#0b0520", "opacity": 0.45, "radius": 20,
         "outline": {"color": "#6f5aa8", "width": 2}}]},
      "blinking": {"frames": 4, "look": [
        {"shape": "ellipse", "box": [0, 0, 100, 100], "color": "#ff0000"},
        {"shape": "rect", "box": [0, 0, 50, 50], "color": "#00ff00", "frames": [1, 2]}]}})";
  std::ofstream(dir + "/screens/s.json") << R"({"s": [
      {"name": "still", "kind": "clip", "class": "still", "box": [40.3, 100.6, 200, 100], "playing": false},
      {"name": "moving", "kind": "clip", "class": "still", "box": [40, 400, 200, 100], "playing": false},
      {"name": "blinking", "kind": "clip", "class": "blinking", "box": [300, 400, 100, 100]}]})";
  const stage::Assets assets = stage::Assets::load(dir);
  stage::Stage stage(assets);
  stage.gotoAndStop(1);
  Target target(480, 800, false);
  ASSERT_TRUE(target.sdl);
  Renderer r(target.sdl, "");
  stage::Thing* moving = stage.find("moving");
  ASSERT_TRUE(moving);
  for (int i = 0; i < 3; ++i) {
    moving->setX(40 + i);
    r.draw(stage);
  }
  EXPECT_EQ(r.stats().looksFlattened, 1u);  // "still" only: one moves, the other changes per frame
}

}  // namespace
}  // namespace morvane::render
