/*
 * Plays each request on a free SDL_mixer channel and hands out a new handle that records which
 * channel and chunk it got. Chunks are cached by class name and shared by all plays of that class
 * until the destructor frees them.
 */
#include "runtime/sound/MixerSoundPlayer_sdl.h"

#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

namespace morvane::sound {

std::unique_ptr<MixerSoundPlayer> MixerSoundPlayer::open(const std::string& soundsDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return nullptr;
  Mix_AllocateChannels(16);
  return std::unique_ptr<MixerSoundPlayer>(new MixerSoundPlayer(soundsDir));
}

MixerSoundPlayer::~MixerSoundPlayer() {
  // The channels stop first because they may still be reading the chunks freed next.
  Mix_HaltChannel(-1);
  for (auto& [_, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

Mix_Chunk* MixerSoundPlayer::chunk(const std::string& cls) {
  auto it = chunks_.find(cls);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  for (const char* ext : {".ogg", ".wav"}) {
    std::string path = dir_ + "/" + cls + ext;
    if (std::filesystem::exists(path) && (c = Mix_LoadWAV(path.c_str()))) break;
  }
  // A failure is cached as null too, so a class without a loadable file is searched for only once.
  return chunks_[cls] = c;
}

Handle MixerSoundPlayer::play(const std::string& cls, int loops) {
  Mix_Chunk* c = chunk(cls);
  if (!c) return 0;
  // SDL_mixer counts the repeats after the first pass: loops = 3 passes 2, while 0 and 1 both pass
  // 0.
  int channel = Mix_PlayChannel(-1, c, loops > 1 ? loops - 1 : 0);
  if (channel < 0) return 0;
  Handle h = next_++;
  // A channel is reused once its piece ends; forget handles that point at it.
  for (auto it = playing_.begin(); it != playing_.end();)
    it = it->second.channel == channel ? playing_.erase(it) : std::next(it);
  playing_[h] = {channel, c};
  return h;
}

void MixerSoundPlayer::stop(Handle handle) {
  auto it = playing_.find(handle);
  if (it == playing_.end()) return;
  if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
    Mix_HaltChannel(it->second.channel);
  playing_.erase(it);
}

}  // namespace morvane::sound
