// Drawing without a window: clip pictures start white and are cut at their edges, every real screen
// draws with its things on the stage and its texts inside their boxes, an unchanged frame builds
// nothing, and pressed buttons, the caret and pictures per frame show.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <memory>

#include "game/ContentTables.h"
#include "questions/Bank.h"
#include "runtime/render/Offscreen.h"
#include "tests/render/Support.h"

namespace morvane::render {
namespace {

using testing::outDir;
using testing::realAssets;

// Assets written to a folder and read by the real loader: one screen "s" of one frame.
struct MadeAssets {
  // Declared before assets, and set first, because the constructor's body writes into this folder
  // and then loads from it.
  std::string dir;
  stage::Assets assets;
  MadeAssets(const std::string& name, const std::string& clips, const std::string& things) : dir(outDir(name)) {
    std::filesystem::create_directories(dir + "/screens");
    std::filesystem::create_directories(dir + "/clips");
    // The stream is a temporary, so it closes at the end of the statement. Each file is thus
    // complete on disk before Assets::load reads it below.
    std::ofstream(dir + "/timeline.json")
        << R"({"frameRate": 30, "stage": {"width": 480, "height": 800}, "totalFrames": 1, "labels": {"s": 1},)"
        << R"( "screens": [{"label": "s", "first": 1, "last": 1}]})";
    std::ofstream(dir + "/clips/c.json") << clips;
    // The key "s" has to match the label in timeline.json, and things is the JSON list that stands
    // under it.
    std::ofstream(dir + "/screens/s.json") << R"({"s": )" << things << "}";
    assets = stage::Assets::load(dir);
  }
};

// A PNG read back as 0xRRGGBBAA pixels.
struct Png {
  // A file that cannot be read leaves both sizes 0 and px empty, so tests assert the size before
  // they ask for a pixel.
  int w = 0, h = 0;
  std::vector<Uint32> px;
  explicit Png(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return;
    // Whatever format the file has, this gives 32-bit pixels with red in the top byte and alpha in
    // the lowest, so they compare directly with constants such as kRed.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return;
    w = s->w;
    h = s->h;
    // Rows are stepped by the pitch, as a surface may pad them. px has no padding, so at() can
    // count w pixels to a row.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
  }
  // No bounds check: x and y must lie inside the picture. In one 450 wide, (60, 35) is entry 35 *
  // 450 + 60 = 15810.
  Uint32 at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

constexpr Uint32 kWhite = 0xFFFFFFFF, kRed = 0xFF0000FF, kBlue = 0x0000FFFF;
// Widening to Uint32 before the shift keeps the top byte out of signed arithmetic. The final 0xFF
// is the alpha.
constexpr Uint32 kStage = (Uint32{kStageColour.r} << 24) | (Uint32{kStageColour.g} << 16) | (Uint32{kStageColour.b} << 8) | 0xFF;

// Compares the four channels one by one, so a small difference in one cannot carry into the next.
// The subtraction is done in int because an unsigned one would wrap below zero.
bool near(Uint32 a, Uint32 b, int tolerance = 3) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The card stands at (300, 500) on the stage, yet its layers are looked for at their own
// coordinates: the red box from (10, 10) to (110, 60) is probed at its centre (60, 35).
TEST(Offscreen, AClipIsDrawnAtItsOwnOriginOnWhiteAndCutAtTheEdges) {
  MadeAssets made("clip", R"({"card": {"frames": 1, "look": [
      {"shape": "rect", "box": [10, 10, 100, 50], "color": "#ff0000"},
      {"shape": "rect", "box": [200, 20, 50, 50], "color": "#00ff0080"},
      {"shape": "ellipse", "box": [350, 170, 200, 200], "color": "#0000ff"},
      {"shape": "round", "box": [10, 160, 150, 80], "radius": 16, "color": "#00ff00", "outline": {"color": "#000000", "width": 4}},
      {"shape": "text", "box": [270, 90, 120, 50], "text": "Card", "color": "#000000"}],
      "children": [{"name": "caption", "kind": "text", "box": [10, 100, 200, 40], "text": "Hello", "style": "answer"}]}})",
                  R"([{"name": "card", "kind": "clip", "class": "card", "box": [300, 500, 450, 270]}])");
  stage::Stage stage(made.assets);
  stage.gotoAndStop(1);
  const stage::Thing* card = stage.find("card");
  ASSERT_NE(card, nullptr);
  const std::string dir = outDir("clip-png");
  // The second size is larger than the clip's 450 x 270 box. The same pixels are probed in both,
  // so a larger picture must show more of the clip and not a scaled one.
  for (auto [w, h] : {std::pair{450, 270}, std::pair{500, 302}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::string path = dir + "/card-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    ASSERT_TRUE(renderClipToPng(*card, w, h, path, findFont()));
    Png png(path);
    ASSERT_EQ(png.w, w);
    ASSERT_EQ(png.h, h);
    EXPECT_EQ(png.at(0, 0), kWhite);
    EXPECT_EQ(png.at(60, 35), kRed);
    // Green at alpha 0x80 over white leaves red and blue at about 255 - 128 = 127, one off the
    // 0x80 expected here, so an exact comparison would depend on rounding.
    EXPECT_TRUE(near(png.at(225, 45), 0x80FF80FF)) << std::hex << png.at(225, 45);
    EXPECT_EQ(png.at(w - 1, h - 1), kBlue);  // the ellipse runs on past the corner
    EXPECT_EQ(png.at(w - 1, 5), kWhite);
    EXPECT_EQ(png.at(85, 200), 0x00FF00FF);  // inside the round box
    EXPECT_EQ(png.at(12, 200), 0x000000FF);  // its outline
    // The corner's arc has its centre at (26, 176) and radius 16. This pixel is 15 away in both
    // directions, about 21 in all, so it lies outside the arc though inside the box.
    EXPECT_EQ(png.at(11, 161), kWhite);      // beyond its rounded corner
    // The exact place of the glyphs depends on the font, so one pixel that is not white anywhere
    // in the text's box is enough.
    bool opaque = true, caption = false, label = false;
    for (Uint32 p : png.px) opaque = opaque && (p & 0xFF) == 0xFF;
    for (int y = 100; y < 140; ++y)
      for (int x = 10; x < 210; ++x) caption = caption || png.at(x, y) != kWhite;
    for (int y = 90; y < 140; ++y)
      for (int x = 270; x < 390; ++x) label = label || png.at(x, y) != kWhite;
    EXPECT_TRUE(opaque);
    EXPECT_TRUE(caption);
    EXPECT_TRUE(label);
  }
  // A size of zero and a folder that does not exist must both be answered with false, not with a
  // crash or an exception.
  EXPECT_FALSE(renderClipToPng(*card, 0, 10, dir + "/none.png", findFont()));
  EXPECT_FALSE(renderClipToPng(*card, 10, 10, dir + "/no-such-folder/x.png", findFont()));
}

TEST(Offscreen, ARealClipWithItsNestedQuestionDraws) {
  stage::Stage stage(realAssets());
  stage.gotoAndStop("answers");
  stage::Thing* q = stage.find("mcQBox.QInner.questionBox");
  ASSERT_NE(q, nullptr);
  q->setText("Which planet has a day longer than its year, and which  spacing…  stays “exact”?");
  const std::string path = outDir("real-clip") + "/qbox.png";
  // The text was set on the nested question, but the outer clip is what gets drawn, so its
  // children must be drawn along with it.
  ASSERT_TRUE(renderClipToPng(*stage.find("mcQBox"), 450, 270, path, findFont()));
  Png png(path);
  ASSERT_EQ(png.w, 450);
  EXPECT_EQ(png.at(445, 265), kWhite);      // beyond the 440 x 250 box
  EXPECT_NE(png.at(220, 5), kWhite);        // the box's own fill
}

// Texts an empty field gets for the pictures, by style: the longest of what the game puts there.
std::string sampleFor(const std::string& style) {
  // Takes a function that feeds texts to a callback and keeps the longest. Length is counted in
  // characters, not bytes, so accented letters and curly quotes do not weigh more; on a tie the
  // first stays.
  auto longest = [](auto&& each) {
    std::string best;
    each([&](std::string_view t) {
      if (stage::utf8Length(std::string(t)) > stage::utf8Length(best)) best = std::string(t);
    });
    return best;
  };
  // Makes such a feeding function for one member of the bank's records. Records that find does not
  // have are skipped.
  auto records = [](std::string_view bank::Record::*m) {
    return [m](auto&& take) {
      for (int s = 1; s <= bank::kSetCount; ++s)
        for (int n = 1; n <= bank::kRecordsPerSet; ++n)
          if (auto* r = bank::find(s, n)) take(r->*m);
    };
  };
  if (style == "question") return longest(records(&bank::Record::question));
  if (style == "answer") return longest(records(&bank::Record::a3));
  if (style == "speech")
    return longest([](auto&& take) {
      for (auto& t : levelTauntPdTexts()) take(t);
    });
  if (style == "value" || style == "huge") return "88888";
  return "Sample text";
}

// Fills only fields whose text is empty, so words the assets give stay as they are. Children are
// visited whatever the kind of their parent, since a field may sit deep inside a clip.
void fillEmptyFields(const std::vector<std::unique_ptr<stage::Thing>>& things) {
  for (const auto& t : things) {
    if ((t->kind() == stage::Kind::Text || t->kind() == stage::Kind::Input) && t->text().empty())
      t->setText(sampleFor(t->def().style));
    fillEmptyFields(t->children());
  }
}

void expectOnStage(const stage::Thing& t, double w, double h, const std::string& screen) {
  // Returning here leaves out the children as well, so nothing inside a hidden clip is checked.
  if (!t.inView()) return;  // out of view by design
  stage::Box b = t.stageBox();
  // Touching an edge is allowed: on a stage 480 wide, a box at x 300 may be 180 wide but not 181.
  EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= w && b.y + b.h <= h)
      << screen << ": " << (t.name().empty() ? "(unnamed " + t.def().cls + ")" : t.name()) << " at " << b.x << "," << b.y << " "
      << b.w << "x" << b.h << " leaves the stage";
  for (const auto& c : t.children()) expectOnStage(*c, w, h, screen);
}

TEST(Offscreen, EveryScreenDrawsOnTheStageWithNoTextOverflowing) {
  const auto& assets = realAssets();
  const std::string dir = outDir("screens");
  int drawn = 0;
  for (const auto& s : assets.stretches) {
    if (s.things.empty()) continue;
    const std::string name = s.label.empty() ? "launch" : s.label;
    SCOPED_TRACE(name);
    // A new Stage for each stretch, so texts filled in on one screen cannot show on the next.
    stage::Stage stage(assets);
    stage.setDiagnostics([](const std::string&) {});
    stage.gotoAndStop(s.first);
    // Positions are checked with the screen as the assets lay it out, before the sample texts go
    // in.
    for (const auto& t : stage.things()) expectOnStage(*t, assets.stageWidth, assets.stageHeight, name);
    fillEmptyFields(stage.things());

    Offscreen out(static_cast<int>(assets.stageWidth), static_cast<int>(assets.stageHeight));
    ASSERT_TRUE(out.ok());
    ASSERT_TRUE(out.renderer().hasFont());
    out.renderer().draw(stage);
    for (const auto& text : out.renderer().drawnTexts()) {
      ASSERT_NE(text.layout, nullptr);
      // A layout that fits only because a word was split counts as overflowing too. text.thing is
      // null when the text comes from a look's layer.
      EXPECT_TRUE(text.layout->fits && !text.layout->brokeWord)
          << (text.thing ? text.thing->name() : "a text layer") << " overflows: size " << text.layout->size;
    }
    ASSERT_TRUE(out.savePng(dir + "/" + name + ".png"));
    ++drawn;
  }
  // Without a lower bound, the test would pass when the assets had no screens to draw.
  EXPECT_GT(drawn, 5);
  std::cout << "[ note ] screens drawn to " << dir << "\n";
}

// The first draw must build something, or equal counts after the second would prove nothing.
// Changing one text then costs exactly one new layout, so the other texts keep theirs.
TEST(Offscreen, AnUnchangedFrameBuildsNothing) {
  stage::Stage stage(realAssets());
  stage.gotoAndStop("answers");
  fillEmptyFields(stage.things());
  Offscreen out(480, 800);
  ASSERT_TRUE(out.ok());
  Renderer& r = out.renderer();
  r.draw(stage);
  // A copy, so that later draws cannot change the numbers compared against.
  const Renderer::Stats first = r.stats();
  EXPECT_GT(first.texturesBuilt, 0u);
  EXPECT_GT(first.layoutsBuilt, 0u);
  r.draw(stage);
  EXPECT_EQ(r.stats().texturesBuilt, first.texturesBuilt);
  EXPECT_EQ(r.stats().layoutsBuilt, first.layoutsBuilt);
  stage.find("a1Box")->setText("Something new");
  r.draw(stage);
  EXPECT_EQ(r.stats().layoutsBuilt, first.layoutsBuilt + 1);
}

// The members' order matters: stage is built from made.assets, so made comes first. The renderer
// is made only in SetUp, after the pictures have been written.
class Interaction : public ::testing::Test {
 protected:
  // In "pose" each frame has its own picture, and on both frames the missing one is the top layer,
  // so it would show if anything were drawn for it. Each layer of "broken" is wrong in its own
  // way.
  MadeAssets made{"interaction", R"({"pose": {"frames": 2, "look": [
          {"shape": "picture", "file": "red.png", "frames": [1, 1]},
          {"shape": "picture", "file": "blue.png", "frames": [2, 2]},
          {"shape": "picture", "file": "missing.png"}]},
       "broken": {"frames": 1, "look": [42, {"shape": "round", "radius": "big"}, [1, 2], {"shape": "text", "text": 7}]}})",
                  R"([{"name": "plate", "kind": "button", "box": [40, 40, 200, 80], "text": "Go", "style": "button"},
       {"name": "tap", "kind": "button", "box": [40, 200, 200, 80], "style": "hit"},
       {"name": "name", "kind": "input", "box": [40, 320, 300, 50], "text": "Ada", "maxChars": 12},
       {"name": "pose", "kind": "clip", "class": "pose", "box": [300, 40, 100, 100], "playing": false},
       {"name": "broken", "kind": "clip", "class": "broken", "box": [40, 420, 100, 100]}])"};
  stage::Stage stage{made.assets};
  std::unique_ptr<Offscreen> out;

  void SetUp() override {
    std::filesystem::create_directories(made.dir + "/pictures");
    for (auto [file, colour] : {std::pair{"red.png", kRed}, std::pair{"blue.png", kBlue}}) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA8888);
      // The colour goes in as a raw pixel value. That works because the surface has the same
      // RGBA8888 layout as kRed and kBlue.
      SDL_FillRect(s, nullptr, colour);
      ASSERT_EQ(IMG_SavePNG(s, (made.dir + "/pictures/" + file).c_str()), 0);
      SDL_FreeSurface(s);
    }
    stage.gotoAndStop(1);
    out = std::make_unique<Offscreen>(480, 800, "", made.dir + "/pictures");
    ASSERT_TRUE(out->ok());
    // Tests compare empty places with kStage, so the background must be this colour.
    out->renderer().setBackground(kStageColour);
  }
  const stage::Thing* thing(const char* name) { return stage.find(name); }
  // Draws before reading, since pixel() shows what was drawn last. The result is row by row, pixel
  // (x, y) at y * 480 + x, which differIn relies on.
  std::vector<Uint32> frame() {
    out->renderer().draw(stage);
    std::vector<Uint32> px;
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 480; ++x) px.push_back(out->pixel(x, y));
    return px;
  }
  // The box must lie on the 480 x 800 stage, as nothing checks the index. Its far edges are left
  // out: {40, 40, 200, 80} covers x 40 to 239 and y 40 to 119.
  static bool differIn(const std::vector<Uint32>& a, const std::vector<Uint32>& b, const stage::Box& box) {
    for (int y = static_cast<int>(box.y); y < box.y + box.h; ++y)
      for (int x = static_cast<int>(box.x); x < box.x + box.w; ++x)
        if (a[static_cast<size_t>(y * 480 + x)] != b[static_cast<size_t>(y * 480 + x)]) return true;
    return false;
  }
};

TEST_F(Interaction, AHitAreaShowsOnlyWhilePressedAndAPlateSinks) {
  auto idle = frame();
  EXPECT_EQ(out->pixel(140, 240), kStage);
  out->renderer().setPressed(thing("tap"));
  auto tapped = frame();
  EXPECT_NE(out->pixel(140, 240), kStage);
  EXPECT_FALSE(differIn(idle, tapped, {40, 40, 200, 80}));
  // One thing is pressed at a time: pressing the plate lets go of the hit area, so its box must
  // look as it did when idle.
  out->renderer().setPressed(thing("plate"));
  auto held = frame();
  EXPECT_TRUE(differIn(idle, held, {40, 40, 200, 80}));
  EXPECT_FALSE(differIn(idle, held, {40, 200, 200, 80}));
}

TEST_F(Interaction, TheFocusedFieldShowsACaret) {
  auto idle = frame();
  out->renderer().setFocus(thing("name"));
  auto focused = frame();
  // Nothing but the focus changed between the two pictures, so a difference in the field's box
  // must come from the focus.
  EXPECT_TRUE(differIn(idle, focused, {40, 320, 300, 50}));
  stage.find("name")->setText("");
  auto empty = frame();
  EXPECT_TRUE(differIn(focused, empty, {40, 320, 300, 50}));
}

TEST_F(Interaction, EachFrameShowsItsOwnPictureAndBadLayersDrawNothing) {
  // The pixels returned are not needed here; the call is made for the drawing, so that pixel()
  // reads the current frame.
  frame();
  EXPECT_EQ(out->pixel(350, 90), kRed);
  // The centre of the "broken" clip, whose box runs from (40, 420) to (140, 520), still has the
  // background's colour.
  EXPECT_EQ(out->pixel(90, 470), kStage);
  stage.find("pose")->gotoAndStop(2);
  frame();
  EXPECT_EQ(out->pixel(350, 90), kBlue);
  ASSERT_TRUE(out->savePng(made.dir + "/interaction.png"));
}

}  // namespace
}  // namespace morvane::render
