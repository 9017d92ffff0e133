// A placed thing on the display list: a clip (with its own frames and nested things), a button,
// a text field or an input field. Things are made when their screen is entered and destroyed when
// it is left; the game reaches them by instance name or dotted path, never by pointer across screens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/stage/Assets.h"

namespace morvane::stage {

class Stage;

class Thing {
 public:
  Thing(const ThingDef& def, const Assets& assets, Stage* stage, Thing* parent);
  Thing(const Thing&) = delete;
  Thing& operator=(const Thing&) = delete;

  const std::string& name() const { return def_.name; }
  Kind kind() const { return def_.kind; }
  const ThingDef& def() const { return def_; }
  const ClipClass* clipClass() const { return class_; }
  Thing* parent() const { return parent_; }
  bool isNull() const { return stage_ == nullptr; }

  // Position (top-left, in the parent's coordinates) and size. The layout box stays as loaded.
  double x() const { return x_; }
  double y() const { return y_; }
  double width() const { return def_.box.w; }
  double height() const { return def_.box.h; }
  void setX(double x) { x_ = x; }
  void setY(double y) { y_ = y; }
  // Moves the thing to its layout position (true) or off the stage (false).
  void setInView(bool inView);
  // Box in stage coordinates.
  Box stageBox() const;
  // In view: this thing and every parent lie (at least partly) on the stage.
  bool inView() const;

  // Clips. Frames are 1-based; a label or frame the class does not have leaves the clip as it is.
  int currentFrame() const { return frame_; }
  int totalFrames() const { return class_ ? class_->frames : 1; }
  bool playing() const { return playing_; }
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(const std::string& label);
  void stop() { playing_ = false; }
  void play() { playing_ = true; }
  // The frame of one of the class's labels, or 0.
  int labelFrame(const std::string& label) const;
  // One tick: a playing clip moves on one frame every `pace` ticks, runs its class's step for the
  // frame it reaches, then its nested clips tick. Returns false when a step changed the screen.
  bool tick();

  // Text and input fields. An input field refuses characters beyond its limit: the text keeps its
  // first maxChars characters (UTF-8 code points).
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  int maxChars() const { return def_.maxChars; }

  // Buttons: wiring the same key again has no further effect; handlers run in wiring order.
  void wire(const std::string& key, std::function<void()> handler);
  size_t handlerCount() const { return handlers_.size(); }
  void press();

  // Nested things by instance name, or by a dotted path (`tvScreen.livesText`); nullptr if none.
  Thing* child(const std::string& name) const;
  Thing* find(const std::string& path) const;
  const std::vector<std::unique_ptr<Thing>>& children() const { return children_; }

 private:
  friend class Stage;
  Thing() = default;  // the null thing
  // Clears what a caller may have changed on the null thing, so the one stand-in serves every miss.
  void resetAsNull();
  void enterFrame(int frame);

  ThingDef def_;
  const ClipClass* class_ = nullptr;
  Stage* stage_ = nullptr;
  Thing* parent_ = nullptr;
  double x_ = 0, y_ = 0;
  int frame_ = 1;
  bool playing_ = true;
  int paceCount_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  std::vector<std::unique_ptr<Thing>> children_;
};

// Counts UTF-8 code points; used for field limits and text measures.
size_t utf8Length(const std::string& s);
// The first n code points of s.
std::string utf8Prefix(const std::string& s, size_t n);

}  // namespace morvane::stage
