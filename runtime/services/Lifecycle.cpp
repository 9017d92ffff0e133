/*
 * Stores the two focus handlers and forwards each focus change to the matching one, ignoring
 * changes whose handler is empty.
 */
#include "runtime/services/Lifecycle.h"

namespace morvane::services {

void Lifecycle::watchFocus(std::function<void()> lost, std::function<void()> gained) {
  lost_ = std::move(lost);
  gained_ = std::move(gained);
}

void Lifecycle::focusLost() {
  if (lost_) lost_();
}

void Lifecycle::focusGained() {
  if (gained_) gained_();
}

std::string Lifecycle::version() const { return MORVANE_VERSION; }

}  // namespace morvane::services
