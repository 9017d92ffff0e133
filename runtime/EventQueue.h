// Events that reach the game between ticks: taps, focus changes and service callbacks. Worker
// threads only ever post here; everything posted runs later on the game's one thread, each to its end.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace morvane {

class EventQueue {
 public:
  // Safe from any thread.
  void post(std::function<void()> event);
  // Runs what is queued, in order, including events posted while draining, up to `limit` events;
  // the rest waits for the next drain, so an event that keeps re-posting itself cannot hang a tick.
  // Stops early once `stop` says so (the app ended).
  void drain(size_t limit = 10000, const std::function<bool()>& stop = {});
  // Drops everything queued (the app ended).
  void clear();
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> events_;
};

}  // namespace morvane
