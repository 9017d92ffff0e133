// The runtime as the game sees it: the main timeline with its display list, the event queue and
// the app lifecycle, driven one tick at a time by the desktop program or by a test.
#pragma once

#include "runtime/EventQueue.h"
#include "runtime/services/Lifecycle.h"
#include "runtime/stage/Stage.h"

namespace morvane {

class Runtime {
 public:
  // The queue is the owner's, so that services made before the runtime can post to it.
  Runtime(const stage::Assets& assets, EventQueue& events) : queue(events), stage(assets) {}

  EventQueue& queue;
  stage::Stage stage;
  services::Lifecycle lifecycle;

  // Shows frame 1 and runs its step.
  void launch() { stage.launch(); }
  // One frame: first the events queued since the last tick (each to its end, stopping once one
  // of them ends the app), then the stage's tick (clips, then the main timeline).
  void tick();
  bool exited() const { return lifecycle.exitRequested(); }
  uint64_t ticks() const { return ticks_; }

 private:
  uint64_t ticks_ = 0;
};

}  // namespace morvane
