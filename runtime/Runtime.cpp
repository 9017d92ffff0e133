/*
 * Runs one frame, checking for exit before and after events.
 */
#include "runtime/Runtime.h"

namespace morvane {

void Runtime::tick() {
  if (exited()) return;
  queue.drain(10000, [this] { return exited(); });
  if (exited()) return;
  stage.tick();
  ++ticks_;
}

}  // namespace morvane
