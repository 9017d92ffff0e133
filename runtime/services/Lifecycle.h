// The app's lifecycle as the game sees it: focus watching, its version and ending the app.
#pragma once

#include <functional>
#include <string>

namespace morvane::services {

class Lifecycle {
 public:
  // Starts watching focus. Before this, focus changes are ignored. Watching again replaces the handlers.
  void watchFocus(std::function<void()> lost, std::function<void()> gained);
  bool watching() const { return static_cast<bool>(lost_); }
  // Deliver a focus change (the runtime calls these between ticks).
  void focusLost();
  void focusGained();

  // The app's version, compiled in from the project version.
  std::string version() const;

  // Asks the app to end once the current step has finished; nothing is written on the way out.
  void exitApp() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

 private:
  std::function<void()> lost_, gained_;
  bool exitRequested_ = false;
};

}  // namespace morvane::services
