/*
 * Logs starts and stops without any sense of time, so a handle counts as playing from play() until
 * stop(), whatever its loops.
 */
#include "runtime/sound/SoundPlayer.h"

namespace morvane::sound {

Handle RecordingSoundPlayer::play(const std::string& cls, int loops) {
  Handle h = next_++;
  starts_.push_back({h, cls, loops});
  pieces_[h] = cls;
  return h;
}

void RecordingSoundPlayer::stop(Handle handle) {
  // Handles not yet given out are ignored; recording one would make a later piece look stopped.
  if (pieces_.count(handle)) stopped_.insert(handle);
}

std::string RecordingSoundPlayer::playingOn(Handle handle) const {
  auto it = pieces_.find(handle);
  if (it == pieces_.end() || stopped_.count(handle)) return "";
  return it->second;
}

int RecordingSoundPlayer::startCount(const std::string& cls) const {
  int n = 0;
  for (auto& s : starts_)
    if (s.cls == cls) ++n;
  return n;
}

}  // namespace morvane::sound
