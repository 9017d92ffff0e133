/*
 * Turns the JSON of a look into Layer values and works out their state at a frame. compileLook
 * gives each list element to compileLayer with a fresh Checker; compileLayer reads on past most
 * faults, so one pass can report several, and yields a layer only if its Checker stayed empty.
 * validateLook runs the same compilation and keeps just the messages, so the two cannot disagree.
 * Afterwards Layer::at reads each property from its key track, which depends on the rising key
 * frames that compileLayer insists on.
 */
#include "runtime/render/Look.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

namespace morvane::render {

namespace {

using nlohmann::json;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Collects the problems of one layer; a layer is kept only when it has none.
struct Checker {
  std::vector<std::string> problems;
  void bad(const std::string& what) { problems.push_back(what); }

  // A finite number, or a problem naming `what`.
  std::optional<double> number(const json& v, const std::string& what) {
    // The type test has to come first: get<double>() throws on a string, list or object.
    if (!v.is_number()) {
      bad(what + " is not a number");
      return std::nullopt;
    }
    double d = v.get<double>();
    // NaN must stop here. Comparisons such as < and > are false for it, so the later range tests
    // on sizes, opacity and radius would let it through.
    if (!std::isfinite(d)) {
      bad(what + " is not finite");
      return std::nullopt;
    }
    return d;
  }

  // With 24 frames, 24 passes while 0 and 25 are problems; with `frames` 0 only the lower bound is
  // tested. A number written as 3.0 is stored as floating point and is refused as well.
  std::optional<int> frameNumber(const json& v, const std::string& what, int frames) {
    if (!v.is_number_integer()) {
      bad(what + " is not a whole frame number");
      return std::nullopt;
    }
    long long f = v.get<long long>();
    if (f < 1 || (frames > 0 && f > frames)) {
      bad(what + " " + std::to_string(f) + " is outside frames 1.." + (frames > 0 ? std::to_string(frames) : "any"));
      return std::nullopt;
    }
    return static_cast<int>(f);
  }

  std::optional<stage::Box> box(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 4) {
      bad(what + " is not [x, y, w, h]");
      return std::nullopt;
    }
    double n[4];
    // The first bad element ends the loop, so one box reports at most one problem. A width or
    // height of zero is accepted below.
    for (size_t i = 0; i < 4; ++i) {
      auto d = number(v[i], what + "[" + std::to_string(i) + "]");
      if (!d) return std::nullopt;
      n[i] = *d;
    }
    if (n[2] < 0 || n[3] < 0) {
      bad(what + " has a negative size");
      return std::nullopt;
    }
    return stage::Box{n[0], n[1], n[2], n[3]};
  }

  std::optional<Rgba> colour(const json& v, const std::string& what) {
    Rgba c;
    if (!v.is_string() || !parseColour(v.get<std::string>(), c)) {
      bad(what + " is not #rrggbb or #rrggbbaa");
      return std::nullopt;
    }
    return c;
  }

  std::optional<double> opacity(const json& v, const std::string& what) {
    auto d = number(v, what);
    // An empty `d` means number() has already reported the reason, so no second message is added.
    if (d && (*d < 0 || *d > 1)) {
      bad(what + " is outside 0..1");
      return std::nullopt;
    }
    return d;
  }
};

// "circle" and "ellipse" give the same shape: a circle in a box that is not square is drawn as an
// ellipse, not refused.
std::optional<Shape> shapeNamed(const std::string& s) {
  if (s == "rect") return Shape::Rect;
  if (s == "round") return Shape::Round;
  if (s == "circle" || s == "ellipse") return Shape::Ellipse;
  if (s == "text") return Shape::Text;
  if (s == "picture") return Shape::Picture;
  return std::nullopt;
}

// The sets are built on the first call and live on, so the returned reference stays valid. Their
// order matters: `rect` copies `common`, and `round` copies `rect`, so a key added to one reaches
// those built from it. Ellipses share the set of `rect`, which gives them an outline but no
// radius.
const std::set<std::string>& keysOf(Shape shape) {
  static const std::set<std::string> common = {"shape", "box", "color", "opacity", "frames", "keys"};
  static const std::set<std::string> rect = [] {
    auto s = common;
    s.insert("outline");
    return s;
  }();
  static const std::set<std::string> round = [] {
    auto s = rect;
    s.insert("radius");
    return s;
  }();
  static const std::set<std::string> text = [] {
    auto s = common;
    s.insert({"text", "size", "minSize", "align", "bold"});
    return s;
  }();
  static const std::set<std::string> picture = [] {
    auto s = common;
    s.insert("file");
    return s;
  }();
  switch (shape) {
    case Shape::Rect:
    case Shape::Ellipse: return rect;
    case Shape::Round: return round;
    case Shape::Text: return text;
    case Shape::Picture: return picture;
  }
  return common;
}

// A picture path stays inside the pictures folder: relative, no "..", a PNG.
bool safePicturePath(const std::string& file) {
  if (file.empty() || file[0] == '/' || file.find('\\') != std::string::npos) return false;
  // Whole path components are compared, so "a/../b.png" is refused while "a..b.png" passes.
  for (const auto& part : std::filesystem::path(file))
    if (part == "..") return false;
  std::string ext = std::filesystem::path(file).extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

// Returns early only when there is no usable shape, since the allowed keys depend on it. After
// that, each fault is noted and reading goes on; a bad value may even be stored in `layer`,
// because the test at the end drops the layer whole.
std::optional<Layer> compileLayer(const json& def, const LookContext& ctx, Checker& check) {
  if (!def.is_object()) {
    check.bad("is not an object");
    return std::nullopt;
  }
  auto shapeIt = def.find("shape");
  if (shapeIt == def.end() || !shapeIt->is_string()) {
    check.bad("has no \"shape\"");
    return std::nullopt;
  }
  auto shape = shapeNamed(shapeIt->get<std::string>());
  if (!shape) {
    check.bad("unknown shape \"" + shapeIt->get<std::string>() + "\"");
    return std::nullopt;
  }
  Layer layer;
  layer.shape = *shape;
  const auto& allowed = keysOf(*shape);
  for (auto it = def.begin(); it != def.end(); ++it)
    if (!allowed.count(it.key())) check.bad("unknown key \"" + it.key() + "\" for shape \"" + shapeIt->get<std::string>() + "\"");

  // `def` is const, and operator[] on a const json must not be given a missing key, so the reads
  // of optional keys here and below are guarded by contains().
  if (def.contains("box"))
    if (auto b = check.box(def["box"], "box")) {
      layer.box = *b;
      layer.wholeBox = false;
    }
  if (def.contains("color"))
    if (auto c = check.colour(def["color"], "color")) layer.colour = *c;
  if (def.contains("opacity"))
    if (auto o = check.opacity(def["opacity"], "opacity")) layer.opacity = *o;
  if (def.contains("radius"))
    if (auto r = check.number(def["radius"], "radius")) {
      if (*r < 0) check.bad("radius is negative");
      layer.radius = *r;
    }
  if (def.contains("outline")) {
    const json& o = def["outline"];
    if (!o.is_object()) {
      check.bad("outline is not {\"color\", \"width\"}");
    } else {
      for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key() != "color" && it.key() != "width") check.bad("unknown key \"" + it.key() + "\" in outline");
      // An outline without "width" gets 1, because 0 in a Layer means no outline. An empty outline
      // object therefore gives a line of width 1 in the default black.
      layer.outlineWidth = 1;
      if (o.contains("color"))
        if (auto c = check.colour(o["color"], "outline color")) layer.outlineColour = *c;
      if (o.contains("width"))
        if (auto w = check.number(o["width"], "outline width")) {
          if (*w <= 0) check.bad("outline width is not positive");
          layer.outlineWidth = *w;
        }
    }
  }
  if (*shape == Shape::Text) {
    if (!def.contains("text") || !def["text"].is_string()) check.bad("text layer has no \"text\" string");
    else layer.text = def["text"].get<std::string>();
    for (const char* key : {"size", "minSize"}) {
      if (!def.contains(key)) continue;
      // The integer test must stay first, as get<long long>() throws on a string. A minSize above
      // size is not a problem here: drawLayer lowers it to the largest size in use.
      if (!def[key].is_number_integer() || def[key].get<long long>() < 1 || def[key].get<long long>() > 400) {
        check.bad(std::string(key) + " is not a whole size 1..400");
        continue;
      }
      (std::string(key) == "size" ? layer.textSize : layer.minTextSize) = def[key].get<int>();
    }
    if (def.contains("align")) {
      std::string a = def["align"].is_string() ? def["align"].get<std::string>() : "";
      if (a == "left") layer.align = Align::Left;
      else if (a == "right") layer.align = Align::Right;
      else if (a == "center") layer.align = Align::Centre;
      else check.bad("align is not \"left\", \"center\" or \"right\"");
    }
    if (def.contains("bold")) {
      if (!def["bold"].is_boolean()) check.bad("bold is not true or false");
      else layer.bold = def["bold"].get<bool>();
    }
  }
  if (*shape == Shape::Picture) {
    if (!def.contains("file") || !def["file"].is_string()) {
      check.bad("picture layer has no \"file\" string");
    } else {
      layer.file = def["file"].get<std::string>();
      // The disk is consulted only for a path that passed the rule. Renderer::lookOf compiles with
      // an empty picturesDir, so there a missing file keeps its layer and is reported by
      // Renderer::picture when it is loaded.
      if (!safePicturePath(layer.file)) check.bad("picture file \"" + layer.file + "\" is not a relative .png path inside the pictures folder");
      else if (!ctx.picturesDir.empty() && !std::filesystem::is_regular_file(ctx.picturesDir + "/" + layer.file))
        check.bad("picture file \"" + layer.file + "\" is not in " + ctx.picturesDir);
    }
  }
  if (def.contains("frames")) {
    const json& f = def["frames"];
    if (!f.is_array() || f.size() != 2) {
      check.bad("frames is not [first, last]");
    } else {
      auto a = check.frameNumber(f[0], "frames first", ctx.frames);
      auto b = check.frameNumber(f[1], "frames last", ctx.frames);
      // Equal ends are fine and show the layer on that single frame.
      if (a && b && *a > *b) check.bad("frames first comes after last");
      if (a) layer.firstFrame = *a;
      if (b) layer.lastFrame = *b;
    }
  }
  if (def.contains("keys")) {
    const json& keys = def["keys"];
    if (!keys.is_array()) {
      check.bad("keys is not a list");
    } else {
      // Frames start at 1, so 0 lets any valid first key pass the order test.
      int previous = 0;
      for (size_t i = 0; i < keys.size(); ++i) {
        const json& k = keys[i];
        std::string where = "key " + std::to_string(i + 1);
        if (!k.is_object() || !k.contains("frame")) {
          check.bad(where + " is not an object with a \"frame\"");
          continue;
        }
        for (auto it = k.begin(); it != k.end(); ++it)
          if (it.key() != "frame" && it.key() != "box" && it.key() != "color" && it.key() != "opacity")
            check.bad(where + ": unknown key \"" + it.key() + "\"");
        auto frame = check.frameNumber(k["frame"], where + " frame", ctx.frames);
        if (!frame) continue;
        // Equal frames are refused too, since track() divides by the distance between neighbouring
        // keys. `previous` moves on even after a fault: for 5, 3, 4 only the 3 is reported.
        if (*frame <= previous) check.bad(where + ": frames of keys must rise");
        previous = *frame;
        // A key may set any subset of the properties, so the three tracks can differ in length. A
        // property that a key leaves out moves straight across that frame.
        if (k.contains("box"))
          if (auto b = check.box(k["box"], where + " box")) layer.boxKeys.emplace_back(*frame, *b);
        if (k.contains("color"))
          if (auto c = check.colour(k["color"], where + " color")) layer.colourKeys.emplace_back(*frame, *c);
        if (k.contains("opacity"))
          if (auto o = check.opacity(k["opacity"], where + " opacity")) layer.opacityKeys.emplace_back(*frame, *o);
      }
    }
  }
  if (!check.problems.empty()) return std::nullopt;
  return layer;
}

// track() picks among these overloads by its value type. They must be declared before it: for
// double and stage::Box, argument-dependent lookup would not search this namespace.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
stage::Box lerp(const stage::Box& a, const stage::Box& b, double t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.w, b.w, t), lerp(a.h, b.h, t)};
}
Rgba lerp(const Rgba& a, const Rgba& b, double t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The two end tests leave only frames strictly between the first and last key, so `next` is never
// begin() or end() and `prev` exists. With keys at 10 and 20, frame 15 finds 20 as `next` and
// gives t = 5 / 10 = 0.5. The result is returned by value, so `own` may be a temporary.
template <typename T>
T track(const std::vector<std::pair<int, T>>& keys, int frame, const T& own) {
  if (keys.empty()) return own;
  if (frame <= keys.front().first) return keys.front().second;
  if (frame >= keys.back().first) return keys.back().second;
  auto next = std::lower_bound(keys.begin(), keys.end(), frame, [](const auto& k, int f) { return k.first < f; });
  auto prev = next - 1;
  // The cast applies to the numerator before the division; in whole numbers t would be 0 between
  // keys.
  double t = static_cast<double>(frame - prev->first) / (next->first - prev->first);
  return lerp(prev->second, next->second, t);
}

}  // namespace

bool parseColour(const std::string& text, Rgba& out) {
  // Both accepted lengths are odd, so after the '#' the digits come in pairs and text[i + 1] below
  // stays in range.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 1; i < text.size(); i += 2) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Positions 1, 3, 5 and 7 map to channels 0 to 3. In "#ff8000", i = 3 reads "80" and stores 8
    // * 16 + 0 = 128 in v[1]; alpha keeps its 255.
    v[i / 2] = hi * 16 + lo;
  }
  out = Rgba{static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3])};
  return true;
}

// Does not test showsOn(); the caller does. The clip's size matters only for a layer with neither
// a box nor box keys, as keys take precedence over the layer's own value.
LayerState Layer::at(int frame, double clipW, double clipH) const {
  LayerState s;
  s.box = track(boxKeys, frame, wholeBox ? stage::Box{0, 0, clipW, clipH} : box);
  s.colour = track(colourKeys, frame, colour);
  s.opacity = track(opacityKeys, frame, opacity);
  return s;
}

Look compileLook(const nlohmann::json& look, const LookContext& context, std::vector<std::string>* problems) {
  Look out;
  if (look.is_null()) return out;
  if (!look.is_array()) {
    if (problems) problems->push_back("look is not a list of layers");
    return out;
  }
  for (size_t i = 0; i < look.size(); ++i) {
    // A Checker per layer keeps a fault in one from dropping the others. Messages count positions
    // in the JSON list, which can differ from indices in out.layers once a layer has been left
    // out.
    Checker check;
    if (auto layer = compileLayer(look[i], context, check)) out.layers.push_back(std::move(*layer));
    if (problems)
      for (auto& p : check.problems) problems->push_back("layer " + std::to_string(i + 1) + ": " + p);
  }
  return out;
}

std::vector<std::string> validateLook(const nlohmann::json& look, const LookContext& context) {
  std::vector<std::string> problems;
  compileLook(look, context, &problems);
  return problems;
}

}  // namespace morvane::render
