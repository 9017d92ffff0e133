// The editor-made content as data: the main timeline's labels and screen stretches, the things each
// screen places, and the clip classes. Loaded once at start-up from JSON files under an assets folder.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvane::stage {

// A rectangle in stage coordinates (or in a parent clip's coordinates for nested things).
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

enum class Kind { Clip, Button, Text, Input };

// One thing a screen (or a clip class) places: what it is, where it stands and how it starts.
struct ThingDef {
  std::string name;        // instance name; may be empty for things the game never addresses
  Kind kind = Kind::Clip;
  std::string cls;         // clip class (clips, and the look of buttons); empty for plain boxes
  Box box;                 // layout box; an out-of-view thing keeps its box and is moved off the stage
  bool inView = true;      // placed in view or off the stage
  std::string text;        // start text of text and input fields, caption of buttons
  std::string style;       // look name for the renderer
  int maxChars = 0;        // input fields: longest text in characters; 0 means no limit
  bool playing = true;     // clips: start playing at frame 1, or stand there
};

enum class EndAction { Loop, Stop };

struct ClipClass {
  std::string name;
  int frames = 1;
  std::map<std::string, int> labels;
  EndAction end = EndAction::Loop;
  int pace = 1;                    // ticks per frame: the clip moves one frame every `pace` ticks
  std::vector<ThingDef> children;  // nested clips and fields, placed when an instance is made
  nlohmann::json look;             // drawing layers; only the renderer reads them
};

// A screen: a labelled stretch of main-timeline frames and the things placed on it.
struct Stretch {
  std::string label;
  int first = 0, last = 0;
  std::vector<ThingDef> things;
};

// A malformed or inconsistent asset: names the file, the place in it and what was expected.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Assets {
  int frameRate = 30;
  double stageWidth = 480, stageHeight = 800;
  int totalFrames = 1;
  std::map<std::string, int> labels;  // every label of the main timeline, screens and loop labels
  std::vector<Stretch> stretches;     // ordered by first frame, never overlapping
  std::map<std::string, ClipClass> classes;

  // Loads dir/timeline.json, every dir/screens/*.json and every dir/clips/*.json.
  // Throws AssetError for a missing or malformed file, an unknown class or label, overlapping
  // stretches, a label outside the timeline, or a duplicate name.
  static Assets load(const std::string& dir);

  // The stretch holding `frame`, or nullptr when the frame belongs to no screen.
  const Stretch* stretchAt(int frame) const;
  const Stretch* stretch(const std::string& label) const;
  // The frame of a main-timeline label, or 0 when there is no such label.
  int frameOf(const std::string& label) const;
};

// The assets folder the programs use when none is given: next to an installed binary first
// (../share/morvane/assets from the executable), else the source tree's assets/.
std::string defaultAssetsDir();

}  // namespace morvane::stage
