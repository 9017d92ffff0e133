// Sound through SDL_mixer: library sounds are files named for their class under the assets'
// sounds/ folder (CLASS.wav or CLASS.ogg), loaded on first use and kept.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/sound/SoundPlayer.h"

struct Mix_Chunk;

namespace morvane::sound {

class MixerSoundPlayer : public SoundPlayer {
 public:
  // Opens the audio device; returns nullptr when there is none (the caller plays silently).
  static std::unique_ptr<MixerSoundPlayer> open(const std::string& soundsDir);
  ~MixerSoundPlayer() override;
  Handle play(const std::string& cls, int loops) override;
  void stop(Handle handle) override;

 private:
  explicit MixerSoundPlayer(std::string dir) : dir_(std::move(dir)) {}
  Mix_Chunk* chunk(const std::string& cls);
  std::string dir_;
  std::map<std::string, Mix_Chunk*> chunks_;
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
  };
  std::map<Handle, Playing> playing_;
  Handle next_ = 1;
};

}  // namespace morvane::sound
