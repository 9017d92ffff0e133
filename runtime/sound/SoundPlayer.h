// Sound playback of library sounds by class name, on handles that can be stopped.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace morvane::sound {

// A playing piece; 0 is "no handle" (nothing was started). Stopping 0 or a finished piece does nothing.
using Handle = std::uint64_t;

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts the library sound `cls` from its beginning; `loops` is how many times it plays in all
  // (0 or 1: once). Returns its handle, or 0 when the sound cannot be played.
  virtual Handle play(const std::string& cls, int loops) = 0;
  virtual void stop(Handle handle) = 0;
};

// The silent backend: plays nothing, records every start and stop.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  struct Start {
    Handle handle;
    std::string cls;
    int loops;
  };
  Handle play(const std::string& cls, int loops) override;
  void stop(Handle handle) override;

  // The piece started on `handle`, or "" when the handle is unknown or was stopped.
  std::string playingOn(Handle handle) const;
  int startCount(const std::string& cls) const;
  const std::vector<Start>& starts() const { return starts_; }

 private:
  Handle next_ = 1;
  std::vector<Start> starts_;
  std::map<Handle, std::string> pieces_;
  std::set<Handle> stopped_;
};

}  // namespace morvane::sound
