/*
 * Holds events under a mutex and runs them in order on the thread that calls drain.
 */
#include "runtime/EventQueue.h"

namespace morvane {

void EventQueue::post(std::function<void()> event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

void EventQueue::drain(size_t limit, const std::function<bool()>& stop) {
  for (size_t n = 0; n < limit; ++n) {
    if (stop && stop()) return;
    std::function<void()> event;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (events_.empty()) return;
      event = std::move(events_.front());
      events_.pop_front();
    }
    // The lock is already released here, so the event may post, which would otherwise deadlock on
    // this non-recursive mutex.
    event();
  }
}

void EventQueue::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

size_t EventQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_.size();
}

}  // namespace morvane
