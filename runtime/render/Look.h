// A clip class's look: the drawing layers the asset files give as JSON, checked once and turned into
// plain values the renderer evaluates at a clip's current frame. docs/looks.md describes the format.
//
// Nothing here touches SDL, so the format can be checked headless. A layer with any problem is left
// out of the compiled look, whole: what validateLook names is exactly what does not draw.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/stage/Assets.h"

namespace morvane::render {

// A colour with channels 0..255 (alpha included); doubles so keyframes interpolate smoothly.
struct Rgba {
  double r = 255, g = 255, b = 255, a = 255;
};

// "#rrggbb" or "#rrggbbaa", hex digits in either case. False (and `out` untouched) for anything else.
bool parseColour(const std::string& text, Rgba& out);

enum class Shape { Rect, Round, Ellipse, Text, Picture };
enum class Align { Left, Centre, Right };

// What a layer looks like at one frame: box in the clip's coordinates, fill colour and opacity 0..1.
struct LayerState {
  stage::Box box;
  Rgba colour;
  double opacity = 1;
};

struct Layer {
  Shape shape = Shape::Rect;
  bool wholeBox = true;   // no "box": the layer fills the clip's box, whatever its size
  stage::Box box;         // used when !wholeBox
  Rgba colour;            // default white
  double opacity = 1;
  double radius = 12;     // "round" only
  double outlineWidth = 0;  // 0: no outline
  Rgba outlineColour{0, 0, 0, 255};
  std::string text;       // "text": the caption, drawn exactly as written
  int textSize = 0;       // "text": largest size in px; 0 picks one from the box height
  int minTextSize = 8;
  Align align = Align::Centre;
  bool bold = false;
  std::string file;       // "picture": path under the pictures folder
  int firstFrame = 1, lastFrame = INT_MAX;  // "frames": [a, b], inclusive

  // Keyframes, per property, in ascending frame order. Between two keys a property moves linearly;
  // before its first key and after its last it holds that key's value; with no key it keeps the
  // layer's own value.
  std::vector<std::pair<int, stage::Box>> boxKeys;
  std::vector<std::pair<int, Rgba>> colourKeys;
  std::vector<std::pair<int, double>> opacityKeys;

  bool showsOn(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
  // The layer's state at `frame` for a clip of size clipW x clipH.
  LayerState at(int frame, double clipW, double clipH) const;
};

struct Look {
  std::vector<Layer> layers;  // drawing order: later layers on top
};

// What the check may know beyond the JSON itself.
struct LookContext {
  int frames = 0;            // the class's frame count; 0 leaves frame numbers unchecked above 1
  std::string picturesDir;   // when set, a picture whose file is not there is a problem
};

// Compiles a look. A null value is an empty look; anything but a list is one problem and an empty
// look. Problems, when `problems` is given, are appended as "layer N: what" (N from 1).
Look compileLook(const nlohmann::json& look, const LookContext& context = {},
                 std::vector<std::string>* problems = nullptr);

// The problems compileLook would find; empty for a good look. Never throws.
std::vector<std::string> validateLook(const nlohmann::json& look, const LookContext& context = {});

}  // namespace morvane::render
