// The main timeline and the display list of the screen it shows.
//
// Frames, labels and the step registry follow the editor's model: going to a label either stands
// there or plays on, and the step registered for a frame runs whenever the timeline reaches it.
// Entering a frame of another screen (stretch) places that screen's things anew, clips at frame 1;
// moving to a frame of the same screen (a jump back to a loop label) keeps them as they are.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/stage/Assets.h"
#include "runtime/stage/Thing.h"

namespace morvane::stage {

using ClipStep = std::function<void(Thing& clip)>;

class Stage {
 public:
  explicit Stage(const Assets& assets);
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const Assets& assets() const { return assets_; }

  // The step registry. One step per frame; registering a frame again replaces its step.
  void registerStep(int frame, std::function<void()> step);
  bool hasStep(int frame) const { return steps_.count(frame) != 0; }
  // Steps of a clip class, run when any instance of the class reaches that frame.
  void registerClipStep(const std::string& cls, int frame, ClipStep step);

  // Go and stop / go and play. An unknown label or a frame outside the timeline changes nothing
  // and writes a diagnostic. The target frame's step runs at once, inside the caller.
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void stop() { playing_ = false; }
  void play() { playing_ = true; }
  int currentFrame() const { return frame_; }
  bool playing() const { return playing_; }

  // Shows frame 1 (launch) and runs its step; the timeline then plays.
  void launch();

  // One tick, in this order:
  //   1. every placed clip advances (by its pace) and runs its class's steps, in display order;
  //   2. unless a clip step moved the main timeline in this tick, a playing timeline moves one
  //      frame on and runs that frame's step; at the last frame it stands instead.
  // Events (taps, focus, callbacks) are not part of a tick: the runtime runs them before it.
  void tick();

  // The label of the screen that holds the current frame, or "none".
  std::string screen() const;
  const Stretch* stretch() const { return stretch_; }
  // Counts screen entries; the scenario runner watches it to see a screen that came and went.
  uint64_t entries() const { return entries_; }
  const std::vector<std::string>& entryLog() const { return entryLog_; }

  // The current screen's things, in drawing order (later ones on top).
  const std::vector<std::unique_ptr<Thing>>& things() const { return things_; }
  // A thing of the current screen by instance name or dotted path; nullptr if not placed.
  Thing* find(const std::string& path) const;
  // Like find, but never null: a missing thing yields an inert stand-in and a diagnostic, so a
  // wrong name in a step cannot crash the game.
  Thing& at(const std::string& path);

  // The topmost button in view under a stage point, or nullptr.
  Thing* buttonAt(double x, double y) const;
  // Presses the topmost button under the point. Returns false when no button is there.
  bool tapAt(double x, double y);

  // Diagnostics (bad labels, missing things) go here; standard error when unset.
  void setDiagnostics(std::function<void(const std::string&)> sink) { diag_ = std::move(sink); }
  void diagnostic(const std::string& message) const;

  // Bumped whenever the display list is replaced; lets iteration notice that a step changed screens.
  uint64_t generation() const { return generation_; }
  ClipStep* clipStep(const std::string& cls, int frame);

 private:
  void moveTo(int frame);
  int resolve(const std::string& label) const;

  const Assets& assets_;
  std::map<int, std::function<void()>> steps_;
  std::map<std::string, std::map<int, ClipStep>> clipSteps_;
  int frame_ = 1;
  bool playing_ = false;
  bool movedThisTick_ = false;
  bool inTick_ = false;
  const Stretch* stretch_ = nullptr;
  uint64_t entries_ = 0;
  uint64_t generation_ = 0;
  std::vector<std::string> entryLog_;
  std::vector<std::unique_ptr<Thing>> things_;
  std::unique_ptr<Thing> nullThing_;
  std::function<void(const std::string&)> diag_;
};

}  // namespace morvane::stage
