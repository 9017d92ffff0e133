/*
 * Loads the stage description from a folder of JSON files and refuses it with an AssetError naming
 * file and place at the first problem found. The order of loading matters: timeline.json gives the
 * frame count and labels that the screens' stretches are checked against, then the clip classes
 * are read, and last the screen files attach placed things to stretches and check their classes.
 * The lookups at the end rely on what loading established: stretches sorted and free of overlap,
 * and labels numbered from 1.
 */
#include "runtime/stage/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace morvane::stage {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& place, const std::string& what) {
  throw AssetError(file + ": " + place + ": " + what);
}

// The whole file is read in binary before parsing, so the byte position in an error counts from
// the start of the file as stored.
json readJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path.string(), "file", "cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return json::parse(buffer.str());
  } catch (const json::parse_error& e) {
    fail(path.string(), "byte " + std::to_string(e.byte), std::string("malformed JSON (") + e.what() + ")");
  }
}

// Typed reads that name the place of a bad value.
struct Reader {
  std::string file;

  // The result refers into `obj`, so the document must outlive it.
  const json& member(const json& obj, const std::string& key, const std::string& place) const {
    if (!obj.is_object()) fail(file, place, "expected an object");
    auto it = obj.find(key);
    if (it == obj.end()) fail(file, place, "missing \"" + key + "\"");
    return *it;
  }
  // The value is read as long long so that one too big for int, such as 3000000000, fails the
  // range check instead of wrapping in the cast. A number written as 30.0 is refused too, because
  // the JSON library holds it as floating point.
  int integer(const json& v, const std::string& place, int min, int max) const {
    if (!v.is_number_integer()) fail(file, place, "expected a whole number");
    auto n = v.get<long long>();
    if (n < min || n > max)
      fail(file, place, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(n);
  }
  double number(const json& v, const std::string& place) const {
    if (!v.is_number()) fail(file, place, "expected a number");
    return v.get<double>();
  }
  std::string text(const json& v, const std::string& place) const {
    if (!v.is_string()) fail(file, place, "expected a text");
    return v.get<std::string>();
  }
  bool boolean(const json& v, const std::string& place) const {
    if (!v.is_boolean()) fail(file, place, "expected true or false");
    return v.get<bool>();
  }

  Box box(const json& v, const std::string& place) const {
    if (!v.is_array() || v.size() != 4) fail(file, place, "expected a box [x, y, width, height]");
    Box b{number(v[0], place), number(v[1], place), number(v[2], place), number(v[3], place)};
    // Zero width or height passes; only negative sizes are refused.
    if (b.w < 0 || b.h < 0) fail(file, place, "a box has no negative size");
    return b;
  }

  ThingDef thing(const json& v, const std::string& place) const {
    // A key outside this set is an error, so a misspelled optional key is reported rather than
    // silently leaving its default. A new key must be added here as well as read below.
    static const std::set<std::string> known = {"name", "kind", "class", "box", "inView", "text", "style", "maxChars", "playing"};
    if (!v.is_object()) fail(file, place, "expected an object for a placed thing");
    for (auto& [key, _] : v.items())
      if (!known.count(key)) fail(file, place, "unknown key \"" + key + "\"");
    ThingDef t;
    if (v.contains("name")) t.name = text(v["name"], place + ".name");
    // Once the name is known, errors carry it: the third thing of screen "menu", named "start", is
    // reported as "menu[2] (start)".
    std::string where = place + (t.name.empty() ? "" : " (" + t.name + ")");
    std::string kind = text(member(v, "kind", where), where + ".kind");
    if (kind == "clip") t.kind = Kind::Clip;
    else if (kind == "button") t.kind = Kind::Button;
    else if (kind == "text") t.kind = Kind::Text;
    else if (kind == "input") t.kind = Kind::Input;
    else fail(file, where + ".kind", "expected clip, button, text or input");
    if (v.contains("class")) t.cls = text(v["class"], where + ".class");
    if (t.kind == Kind::Clip && t.cls.empty()) fail(file, where, "a clip needs a \"class\"");
    t.box = box(member(v, "box", where), where + ".box");
    if (v.contains("inView")) t.inView = boolean(v["inView"], where + ".inView");
    if (v.contains("text")) t.text = text(v["text"], where + ".text");
    if (v.contains("style")) t.style = text(v["style"], where + ".style");
    if (v.contains("maxChars")) t.maxChars = integer(v["maxChars"], where + ".maxChars", 0, 100000);
    if (v.contains("playing")) t.playing = boolean(v["playing"], where + ".playing");
    return t;
  }

  std::vector<ThingDef> things(const json& v, const std::string& place) const {
    if (!v.is_array()) fail(file, place, "expected a list of placed things");
    std::vector<ThingDef> out;
    std::set<std::string> names;
    for (size_t i = 0; i < v.size(); ++i) {
      out.push_back(thing(v[i], place + "[" + std::to_string(i) + "]"));
      const auto& name = out.back().name;
      // Names must be unique within one list only. Unnamed things may repeat, and a class's
      // children form a list of their own.
      if (!name.empty() && !names.insert(name).second) fail(file, place, "the name \"" + name + "\" is placed twice");
    }
    return out;
  }
};

// A missing folder gives an empty list, so both clips/ and screens/ may be absent. Directory
// iteration has no set order; sorting makes the load order, and so which error is reported first,
// repeatable.
std::vector<fs::path> jsonFilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Follows class references down through the children of each class. A class that holds itself,
// directly or through others, would recurse for ever, so the depth limit ends it: callers start at
// 0, depth 16 is still accepted and 17 throws. Things of any kind are checked if they name a
// class.
void checkClassRefs(const Assets& a, const std::vector<ThingDef>& things, const std::string& file,
                    const std::string& place, int depth) {
  if (depth > 16) fail(file, place, "clip classes nest too deep (a class holding itself?)");
  for (auto& t : things) {
    if (t.cls.empty()) continue;
    auto it = a.classes.find(t.cls);
    if (it == a.classes.end()) fail(file, place + " (" + t.name + ")", "unknown clip class \"" + t.cls + "\"");
    checkClassRefs(a, it->second.children, file, "class " + t.cls, depth + 1);
  }
}

}  // namespace

Assets Assets::load(const std::string& dirName) {
  Assets a;
  fs::path dir(dirName);
  fs::path timelinePath = dir / "timeline.json";
  if (!fs::exists(timelinePath)) fail(timelinePath.string(), "file", "missing (is --assets the assets folder?)");
  Reader r{timelinePath.string()};
  json tl = readJson(timelinePath);
  a.frameRate = r.integer(r.member(tl, "frameRate", "top"), "frameRate", 1, 240);
  a.totalFrames = r.integer(r.member(tl, "totalFrames", "top"), "totalFrames", 1, 1000000);
  const json& stageSize = r.member(tl, "stage", "top");
  a.stageWidth = r.number(r.member(stageSize, "width", "stage"), "stage.width");
  a.stageHeight = r.number(r.member(stageSize, "height", "stage"), "stage.height");
  const json& labels = r.member(tl, "labels", "top");
  if (!labels.is_object()) fail(r.file, "labels", "expected an object of label: frame");
  // Frames count from 1, which leaves 0 free for frameOf() to mean "no such label".
  for (auto& [name, frame] : labels.items())
    a.labels[name] = r.integer(frame, "labels." + name, 1, a.totalFrames);
  const json& screens = r.member(tl, "screens", "top");
  if (!screens.is_array()) fail(r.file, "screens", "expected a list");
  for (size_t i = 0; i < screens.size(); ++i) {
    std::string place = "screens[" + std::to_string(i) + "]";
    Stretch s;
    s.label = r.text(r.member(screens[i], "label", place), place + ".label");
    s.first = r.integer(r.member(screens[i], "first", place), place + ".first", 1, a.totalFrames);
    // The lower bound is the stretch's own first frame, so a stretch holds at least one frame and
    // cannot run backwards.
    s.last = r.integer(r.member(screens[i], "last", place), place + ".last", s.first, a.totalFrames);
    // A stretch may have an empty label; it then needs no entry in "labels". Otherwise the label's
    // frame may be anywhere in the stretch, not just at its start.
    if (!s.label.empty()) {
      int at = a.frameOf(s.label);
      if (at == 0) fail(r.file, place, "screen \"" + s.label + "\" has no label in \"labels\"");
      if (at < s.first || at > s.last) fail(r.file, place, "label \"" + s.label + "\" lies outside its stretch");
    }
    a.stretches.push_back(std::move(s));
  }
  // Once sorted by first frame, comparing neighbours finds any overlap, and stretchAt() can use a
  // binary search. Both ends are inclusive: 1 to 10 followed by 10 to 20 overlaps, while 11 to 20
  // does not. Gaps are allowed.
  std::sort(a.stretches.begin(), a.stretches.end(), [](auto& x, auto& y) { return x.first < y.first; });
  for (size_t i = 1; i < a.stretches.size(); ++i)
    if (a.stretches[i].first <= a.stretches[i - 1].last)
      fail(r.file, "screens", "stretches \"" + a.stretches[i - 1].label + "\" and \"" + a.stretches[i].label + "\" overlap");

  for (auto& path : jsonFilesIn(dir / "clips")) {
    Reader cr{path.string()};
    json doc = readJson(path);
    if (!doc.is_object()) fail(cr.file, "top", "expected an object of class name: class");
    for (auto& [name, def] : doc.items()) {
      std::string place = "class " + name;
      // Class names are shared by all the files in clips/, so the same name in two files is
      // refused.
      if (a.classes.count(name)) fail(cr.file, place, "class defined twice");
      ClipClass c;
      c.name = name;
      // member() throws unless `def` is an object, so the optional keys below can be looked up
      // without another check.
      c.frames = cr.integer(cr.member(def, "frames", place), place + ".frames", 1, 100000);
      if (def.contains("labels")) {
        if (!def["labels"].is_object()) fail(cr.file, place + ".labels", "expected an object");
        for (auto& [label, frame] : def["labels"].items())
          c.labels[label] = cr.integer(frame, place + ".labels." + label, 1, c.frames);
      }
      if (def.contains("end")) {
        std::string end = cr.text(def["end"], place + ".end");
        if (end == "loop") c.end = EndAction::Loop;
        else if (end == "stop") c.end = EndAction::Stop;
        else fail(cr.file, place + ".end", "expected loop or stop");
      }
      if (def.contains("pace")) c.pace = cr.integer(def["pace"], place + ".pace", 1, 1000);
      if (def.contains("children")) c.children = cr.things(def["children"], place + ".children");
      // Taken as it stands, with no check of its contents here.
      if (def.contains("look")) c.look = def["look"];
      a.classes[name] = std::move(c);
    }
  }

  for (auto& path : jsonFilesIn(dir / "screens")) {
    Reader sr{path.string()};
    json doc = readJson(path);
    if (!doc.is_object()) fail(sr.file, "top", "expected an object of screen label: placed things");
    for (auto& [label, things] : doc.items()) {
      auto it = std::find_if(a.stretches.begin(), a.stretches.end(), [&](auto& s) { return s.label == label; });
      if (it == a.stretches.end()) fail(sr.file, label, "no screen of that label in timeline.json");
      if (!it->things.empty()) fail(sr.file, label, "the screen's things are given in two places");
      it->things = sr.things(things, label);
      // This can be checked at once because every clip class has been loaded by now.
      checkClassRefs(a, it->things, sr.file, label, 0);
    }
  }
  // Classes are checked only after all files are read, so one may use a class from a later file.
  // This pass also covers classes that no screen places.
  for (auto& [name, c] : a.classes) checkClassRefs(a, c.children, "clips", "class " + name, 0);
  return a;
}

// Finds the first stretch that starts after `frame`; the one before it is the only one that can
// hold the frame. With stretches 1 to 10 and 21 to 30, frame 15 steps back to the first, lies past
// its end and gives null. The pointer refers into `stretches`, so it is invalid once that vector
// is changed or destroyed.
const Stretch* Assets::stretchAt(int frame) const {
  auto it = std::upper_bound(stretches.begin(), stretches.end(), frame, [](int f, const Stretch& s) { return f < s.first; });
  // No stretch starts at or before the frame, or there are none at all.
  if (it == stretches.begin()) return nullptr;
  --it;
  return frame <= it->last ? &*it : nullptr;
}

const Stretch* Assets::stretch(const std::string& label) const {
  for (auto& s : stretches)
    if (s.label == label) return &s;
  return nullptr;
}

int Assets::frameOf(const std::string& label) const {
  auto it = labels.find(label);
  return it == labels.end() ? 0 : it->second;
}

// Looks for installed assets relative to the running program, two levels up from the executable:
// /opt/game/bin/run starts from /opt/game. If the link cannot be read or no timeline.json is
// there, the source tree's folder is returned without a check, and load() reports it if it is
// missing.
std::string defaultAssetsDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / MORVANE_INSTALL_ASSETS_REL;
    if (fs::exists(installed / "timeline.json", ec)) return installed.string();
  }
  return MORVANE_SOURCE_ASSETS;
}

}  // namespace morvane::stage
