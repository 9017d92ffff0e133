/*
 * Implements placed things as a tree: each owns its nested things and points to its parent, stage
 * and clip class. Goto calls and tick change the frame through enterFrame, which also runs the
 * class's step. Such a step, or a button's handler, can replace the screen and destroy the thing
 * in mid-call, so tick and press compare the stage's generation and leave at once when it changed.
 */
#include "runtime/stage/Thing.h"

#include <algorithm>

#include "runtime/stage/Stage.h"

namespace morvane::stage {

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts where code point n + 1 starts, so no character is split: for "aéb" and n = 2 the third lead
// byte is at index 3, and the three bytes of "aé" are returned.
std::string utf8Prefix(const std::string& s, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

namespace {
// Far enough off the stage that no box of any layout reaches back onto it.
constexpr double kOffStage = -100000;
}  // namespace

Thing::Thing(const ThingDef& def, const Assets& assets, Stage* stage, Thing* parent)
    : def_(def), stage_(stage), parent_(parent), text_(def.text) {
  if (!def.cls.empty()) {
    auto it = assets.classes.find(def.cls);
    if (it != assets.classes.end()) class_ = &it->second;
  }
  // A clip with one frame or no known class starts out standing. Placing a clip does not run its
  // step for frame 1.
  playing_ = def.kind == Kind::Clip && def.playing && class_ && class_->frames > 1;
  setInView(def.inView);
  if (class_)
    for (auto& childDef : class_->children)
      children_.push_back(std::make_unique<Thing>(childDef, assets, stage, this));
}

void Thing::resetAsNull() {
  x_ = y_ = 0;
  frame_ = 1;
  playing_ = false;
  text_.clear();
  handlers_.clear();
}

// Writes both coordinates, so an earlier setX or setY is lost.
void Thing::setInView(bool inView) {
  x_ = inView ? def_.box.x : kOffStage;
  y_ = def_.box.y;
}

Box Thing::stageBox() const {
  Box b{x_, y_, def_.box.w, def_.box.h};
  // Positions are relative to the parent, so offsets add up: a child at 10 in a parent at 100
  // stands at 110. Moving a parent off the stage thus takes its nested things along.
  for (Thing* p = parent_; p; p = p->parent_) {
    b.x += p->x_;
    b.y += p->y_;
  }
  return b;
}

bool Thing::inView() const {
  if (!stage_) return false;
  Box b = stageBox();
  const Assets& a = stage_->assets();
  return b.x < a.stageWidth && b.x + b.w > 0 && b.y < a.stageHeight && b.y + b.h > 0;
}

int Thing::labelFrame(const std::string& label) const {
  if (!class_) return 0;
  auto it = class_->labels.find(label);
  return it == class_->labels.end() ? 0 : it->second;
}

void Thing::enterFrame(int frame) {
  frame_ = frame;
  // Restarts the count so that the new frame lasts its full pace, even after a jump in mid-count.
  paceCount_ = 0;
  // The step may change screens and destroy this clip: it runs last and nothing touches `this` after.
  if (stage_ && class_)
    if (ClipStep* step = stage_->clipStep(class_->name, frame)) (*step)(*this);
}

void Thing::gotoAndStop(int frame) {
  if (!class_ || frame < 1 || frame > class_->frames) return;
  playing_ = false;
  enterFrame(frame);
}

void Thing::gotoAndPlay(int frame) {
  if (!class_ || frame < 1 || frame > class_->frames) return;
  playing_ = class_->frames > 1;
  enterFrame(frame);
}

void Thing::gotoAndStop(const std::string& label) {
  if (int f = labelFrame(label)) gotoAndStop(f);
  else if (stage_) stage_->diagnostic("clip " + def_.name + " has no label \"" + label + "\"");
}

void Thing::gotoAndPlay(const std::string& label) {
  if (int f = labelFrame(label)) gotoAndPlay(f);
  else if (stage_) stage_->diagnostic("clip " + def_.name + " has no label \"" + label + "\"");
}

bool Thing::tick() {
  if (!stage_) return true;
  Stage* stage = stage_;
  const uint64_t generation = stage->generation();
  // The count grows only while the clip plays. With pace 3, two ticks just count and the third
  // moves the clip.
  if (playing_ && class_ && ++paceCount_ >= class_->pace) {
    paceCount_ = 0;
    int next = frame_ + 1;
    if (next > class_->frames) {
      if (class_->end == EndAction::Stop) {
        playing_ = false;
        // Zero means no move: a Stop clip set playing again on its last frame stands there without
        // rerunning the step.
        next = 0;
      } else {
        next = 1;
      }
    }
    if (next) {
      enterFrame(next);
      if (stage->generation() != generation) return false;
      if (next == class_->frames && class_->end == EndAction::Stop) playing_ = false;
    }
  }
  // Nested clips tick even when this one stands. A false from a child means this thing may be gone
  // too, so it is passed up without touching children_ again.
  for (size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->tick()) return false;
  }
  return true;
}

void Thing::setText(const std::string& text) {
  if (def_.kind == Kind::Input && def_.maxChars > 0)
    text_ = utf8Prefix(text, static_cast<size_t>(def_.maxChars));
  else
    text_ = text;
}

void Thing::wire(const std::string& key, std::function<void()> handler) {
  if (!stage_) return;
  // The first handler for a key is kept, so a frame step that runs again on the same screen can
  // repeat its wiring without doubling the effect.
  for (auto& [k, _] : handlers_)
    if (k == key) return;
  handlers_.emplace_back(key, std::move(handler));
}

void Thing::press() {
  if (!stage_) return;
  Stage* stage = stage_;
  const uint64_t generation = stage->generation();
  // A handler may change screens, which destroys this button and the rest of its handlers.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    // Run from a copy, because the handler may wire another one and reallocate the vector, or
    // destroy the button that holds it.
    auto handler = handlers_[i].second;
    handler();
    if (stage->generation() != generation) return;
  }
}

Thing* Thing::child(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

Thing* Thing::find(const std::string& path) const {
  auto dot = path.find('.');
  Thing* first = child(path.substr(0, dot));
  if (!first || dot == std::string::npos) return first;
  return first->find(path.substr(dot + 1));
}

}  // namespace morvane::stage
