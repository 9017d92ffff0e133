// Looks: the real assets' looks are well formed, each kind of bad layer is named and left out while
// its good neighbours stay, and keyframes move a layer linearly.
#include <gtest/gtest.h>

#include "runtime/render/Look.h"
#include "tests/render/Support.h"

namespace morvane::render {
namespace {

using nlohmann::json;
using testing::realAssets;

// ADD_FAILURE does not stop the test, so one run lists the problems of all classes. Each look is
// checked against its own class's frame count, as a layer's frames and keys must lie within it.
TEST(Look, EveryClipClassOfTheAssetsHasAGoodLook) {
  const std::string pictures = MORVANE_TEST_SOURCE_DIR "/assets/pictures";
  for (const auto& [name, cls] : realAssets().classes)
    for (const auto& problem : validateLook(cls.look, LookContext{cls.frames, pictures}))
      ADD_FAILURE() << "class " << name << ": " << problem;
}

// The bad layer stands between two copies of a good one. Two layers left over show that neither
// neighbour was dropped, and the message must call it "layer 2", so layers are counted from 1.
TEST(Look, ABadLayerIsNamedAndLeftOutWhileGoodOnesStay) {
  struct Case {
    const char* layer;
    const char* problem;  // a part of the message
  };
  const Case cases[] = {
      {R"({"color": "#ffffff"})", "no \"shape\""},
      {R"({"shape": "star"})", "unknown shape"},
      {R"({"shape": "rect", "colour": "#ffffff"})", "unknown key \"colour\""},
      {R"({"shape": "rect", "radius": 4})", "unknown key \"radius\""},
      {R"({"shape": "rect", "color": "#12345"})", "color is not"},
      {R"({"shape": "rect", "color": "#12345g"})", "color is not"},
      {R"({"shape": "rect", "color": 16777215})", "color is not"},
      {R"({"shape": "rect", "opacity": 1.5})", "opacity is outside"},
      {R"({"shape": "rect", "box": [0, 0, 10]})", "box is not"},
      {R"({"shape": "rect", "box": [0, 0, -10, 10]})", "negative size"},
      {R"({"shape": "round", "radius": -1})", "radius is negative"},
      {R"({"shape": "ellipse", "outline": {"color": "#000000", "width": 0}})", "outline width"},
      {R"({"shape": "ellipse", "outline": {"colour": "#000000"}})", "unknown key \"colour\" in outline"},
      {R"({"shape": "text"})", "no \"text\""},
      {R"({"shape": "text", "text": "Hi", "align": "middle"})", "align"},
      {R"({"shape": "text", "text": "Hi", "size": 0})", "size"},
      {R"({"shape": "picture"})", "no \"file\""},
      {R"({"shape": "picture", "file": "../secret.png"})", "inside the pictures folder"},
      {R"({"shape": "picture", "file": "/etc/x.png"})", "inside the pictures folder"},
      {R"({"shape": "picture", "file": "pose.jpg"})", ".png"},
      {R"({"shape": "rect", "frames": [3, 1]})", "first comes after last"},
      {R"({"shape": "rect", "frames": [1, 11]})", "outside frames 1..10"},
      {R"({"shape": "rect", "frames": [0, 2]})", "outside frames"},
      {R"({"shape": "rect", "keys": [{"frame": 5}, {"frame": 5}]})", "must rise"},
      {R"({"shape": "rect", "keys": [{"frame": 2, "size": [1, 1]}]})", "unknown key \"size\""},
      {R"({"shape": "rect", "keys": [{"box": [0, 0, 1, 1]}]})", "with a \"frame\""},
      {R"({"shape": "rect", "keys": [{"frame": 1.5}]})", "whole frame number"},
      {R"({"shape": "rect", "keys": [{"frame": 2, "opacity": -0.1}]})", "opacity is outside"},
      {R"("rect")", "not an object"},
  };
  const json good = json::parse(R"({"shape": "rect", "color": "#102030"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    json look = json::array({good, json::parse(c.layer), good});
    std::vector<std::string> problems;
    // The clip has 10 frames here, so in the cases above [1, 10] would be the widest range allowed
    // and [1, 11] is one frame too long.
    Look compiled = compileLook(look, LookContext{10, {}}, &problems);
    EXPECT_EQ(compiled.layers.size(), 2u);
    // An ASSERT, because the next lines read problems[0], which an empty list does not have.
    ASSERT_FALSE(problems.empty());
    // rfind with position 0 can match at the start and nowhere else, so this tests for a prefix.
    EXPECT_EQ(problems[0].rfind("layer 2: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // validateLook must report the same problems in the same order as compileLook, so a look that
    // validates cleanly also compiles without a layer being left out.
    EXPECT_EQ(validateLook(look, LookContext{10, {}}), problems);
  }
}

// A look may be absent (null) or an empty list without a complaint. A single layer outside a list
// counts as a mistake and is not taken as a list of one.
TEST(Look, NullIsEmptyAndAnythingButAListIsOneProblem) {
  EXPECT_TRUE(validateLook(json()).empty());
  EXPECT_TRUE(validateLook(json::array()).empty());
  for (const char* text : {R"({"shape": "rect"})", "3", R"("rect")"}) {
    std::vector<std::string> problems;
    EXPECT_TRUE(compileLook(json::parse(text), {}, &problems).layers.empty()) << text;
    EXPECT_EQ(problems.size(), 1u) << text;
  }
}

TEST(Look, ColoursTakeSixOrEightHexDigits) {
  Rgba c;
  ASSERT_TRUE(parseColour("#1D2b53", c));
  EXPECT_EQ(c.r, 0x1d);
  EXPECT_EQ(c.g, 0x2b);
  EXPECT_EQ(c.b, 0x53);
  EXPECT_EQ(c.a, 255);
  // The last two of eight digits are the alpha: 0x80 is 128. With six digits, as above, alpha is
  // 255.
  ASSERT_TRUE(parseColour("#00000080", c));
  EXPECT_EQ(c.a, 128);
  // Between them these have no digits, no #, the wrong count of digits (5, 7 and 9), or letters
  // that are not hex.
  for (const char* bad : {"", "#", "1d2b53", "#1d2b5", "#1d2b533", "#1d2b53001", "#xx2b53"}) EXPECT_FALSE(parseColour(bad, c)) << bad;
}

// Each property follows the keys that name it. The layer's own opacity of 0.5 turns up in no
// expected value, because a key for opacity replaces it on every frame, even those before that
// key.
TEST(Look, KeyframesMoveEachPropertyLinearlyAndHoldOutside) {
  const json look = json::parse(R"([{"shape": "rect", "box": [0, 0, 10, 10], "color": "#000000", "opacity": 0.5,
      "keys": [{"frame": 3, "box": [0, 0, 10, 10], "color": "#000000"},
               {"frame": 13, "box": [100, 50, 30, 20], "color": "#ff8000", "opacity": 1}]}])");
  Look compiled = compileLook(look, LookContext{20, {}});
  ASSERT_EQ(compiled.layers.size(), 1u);
  const Layer& layer = compiled.layers[0];
  struct Case {
    int frame;
    double x, w, red, green, opacity;
  };
  // Frame 8 is (8 - 3) / (13 - 3) = 0.5 of the way: x goes from 0 to 100 and gives 50, the width
  // from 10 to 30 gives 20, red from 0 to 255 gives 127.5. Colours must therefore stay fractional
  // and not be rounded to whole steps.
  const Case cases[] = {
      {1, 0, 10, 0, 0, 1},        // before the first key: the first key's values (opacity's only key is 13)
      {3, 0, 10, 0, 0, 1},
      {8, 50, 20, 127.5, 64, 1},  // halfway
      {13, 100, 30, 255, 128, 1},
      {20, 100, 30, 255, 128, 1},  // after the last key: held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    LayerState s = layer.at(c.frame, 480, 800);
    EXPECT_DOUBLE_EQ(s.box.x, c.x);
    EXPECT_DOUBLE_EQ(s.box.w, c.w);
    EXPECT_DOUBLE_EQ(s.colour.r, c.red);
    EXPECT_DOUBLE_EQ(s.colour.g, c.green);
    EXPECT_DOUBLE_EQ(s.opacity, c.opacity);
  }
}

// The size passed to at() is the clip's, and a layer without a box takes it over. The state can be
// asked for on frame 1 although the layer does not show there; showsOn decides that separately,
// and both ends of its range count.
TEST(Look, ALayerWithoutABoxFillsTheClipAndFramesLimitWhereItShows) {
  Look compiled = compileLook(json::parse(R"([{"shape": "ellipse", "frames": [2, 3]}])"), LookContext{3, {}});
  ASSERT_EQ(compiled.layers.size(), 1u);
  const Layer& layer = compiled.layers[0];
  LayerState s = layer.at(1, 56, 40);
  EXPECT_DOUBLE_EQ(s.box.w, 56);
  EXPECT_DOUBLE_EQ(s.box.h, 40);
  EXPECT_FALSE(layer.showsOn(1));
  EXPECT_TRUE(layer.showsOn(2));
  EXPECT_TRUE(layer.showsOn(3));
  EXPECT_FALSE(layer.showsOn(4));
}

}  // namespace
}  // namespace morvane::render
