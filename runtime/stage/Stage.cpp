/*
 * Holds the main timeline's position and owns the things placed on the current screen. Goto calls,
 * launch and tick all change the frame through moveTo, which swaps the display list when the
 * stretch differs and then runs the frame's step. Steps may call back into the stage, so moves can
 * nest. Loops over the things compare generation_ to learn that their list was replaced.
 */
#include "runtime/stage/Stage.h"

#include <iostream>

namespace morvane::stage {

// Plain new, because Thing's default constructor is private and make_unique cannot reach it. The
// assets are held by reference and must outlive the stage.
Stage::Stage(const Assets& assets) : assets_(assets), nullThing_(new Thing()) {}

void Stage::registerStep(int frame, std::function<void()> step) { steps_[frame] = std::move(step); }

void Stage::registerClipStep(const std::string& cls, int frame, ClipStep step) {
  clipSteps_[cls][frame] = std::move(step);
}

ClipStep* Stage::clipStep(const std::string& cls, int frame) {
  auto it = clipSteps_.find(cls);
  if (it == clipSteps_.end()) return nullptr;
  auto step = it->second.find(frame);
  return step == it->second.end() ? nullptr : &step->second;
}

void Stage::diagnostic(const std::string& message) const {
  if (diag_) diag_(message);
  else std::cerr << "morvane: " << message << "\n";
}

int Stage::resolve(const std::string& label) const {
  int frame = assets_.frameOf(label);
  if (frame == 0) diagnostic("the timeline has no label \"" + label + "\"");
  return frame;
}

void Stage::gotoAndStop(const std::string& label) {
  if (int f = resolve(label)) gotoAndStop(f);
}

void Stage::gotoAndPlay(const std::string& label) {
  if (int f = resolve(label)) gotoAndPlay(f);
}

void Stage::gotoAndStop(int frame) {
  if (frame < 1 || frame > assets_.totalFrames) return diagnostic("no frame " + std::to_string(frame));
  // Set before moveTo, since the target frame's step runs inside it and may call play() to
  // override this.
  playing_ = false;
  moveTo(frame);
}

void Stage::gotoAndPlay(int frame) {
  if (frame < 1 || frame > assets_.totalFrames) return diagnostic("no frame " + std::to_string(frame));
  playing_ = true;
  moveTo(frame);
}

void Stage::launch() {
  playing_ = true;
  moveTo(1);
}

void Stage::moveTo(int frame) {
  const Stretch* next = assets_.stretchAt(frame);
  if (next != stretch_) {
    // Replacing the list destroys the old screen's things; callers that iterate watch generation_.
    ++generation_;
    things_.clear();
    stretch_ = next;
    if (next) {
      for (auto& def : next->things) things_.push_back(std::make_unique<Thing>(def, assets_, this, nullptr));
      ++entries_;
      entryLog_.push_back(next->label.empty() ? "none" : next->label);
      // At 4097 names the oldest 2048 go, leaving 2049; entries_ keeps the full count.
      if (entryLog_.size() > 4096) entryLog_.erase(entryLog_.begin(), entryLog_.begin() + 2048);
    }
  }
  // The frame and the new things are in place before the step runs, so the step can address them.
  // The step may move the timeline again; nothing here runs after it, so the last move stands.
  frame_ = frame;
  if (inTick_) movedThisTick_ = true;
  auto it = steps_.find(frame);
  if (it != steps_.end()) {
    auto step = it->second;  // a step may re-register steps; run a copy
    step();
  }
}

void Stage::tick() {
  movedThisTick_ = false;
  inTick_ = true;
  const uint64_t generation = generation_;
  for (size_t i = 0; i < things_.size(); ++i) {
    if (!things_[i]->tick() || generation_ != generation) break;
  }
  // Cleared before the timeline's own move below, so movedThisTick_ records only moves made while
  // the clips tick.
  inTick_ = false;
  // A clip step that moved the timeline counts as the timeline's move for this tick.
  if (movedThisTick_ || !playing_) return;
  if (frame_ >= assets_.totalFrames) {
    playing_ = false;
    return;
  }
  moveTo(frame_ + 1);
}

std::string Stage::screen() const {
  if (!stretch_ || stretch_->label.empty()) return "none";
  return stretch_->label;
}

Thing* Stage::find(const std::string& path) const {
  auto dot = path.find('.');
  std::string head = path.substr(0, dot);
  for (auto& t : things_) {
    if (t->name() != head) continue;
    if (dot == std::string::npos) return t.get();
    return t->find(path.substr(dot + 1));
  }
  return nullptr;
}

Thing& Stage::at(const std::string& path) {
  if (Thing* t = find(path)) return *t;
  diagnostic("screen " + screen() + " has no placed \"" + path + "\"");
  // One stand-in for every miss: a caller may still hold the one it got for an earlier miss.
  nullThing_->resetAsNull();
  return *nullThing_;
}

namespace {
Thing* topmostButton(const std::vector<std::unique_ptr<Thing>>& list, double x, double y) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Thing& t = **it;
    // Nested buttons are tested before the thing that holds them, and lists run backwards, so the
    // last drawn wins. A button at x 10 with width 20 takes 10 but not 30.
    if (Thing* inner = topmostButton(t.children(), x, y)) return inner;
    if (t.kind() != Kind::Button || !t.inView()) continue;
    Box b = t.stageBox();
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return &t;
  }
  return nullptr;
}
}  // namespace

Thing* Stage::buttonAt(double x, double y) const { return topmostButton(things_, x, y); }

bool Stage::tapAt(double x, double y) {
  Thing* button = buttonAt(x, y);
  if (!button) return false;
  button->press();
  return true;
}

}  // namespace morvane::stage
