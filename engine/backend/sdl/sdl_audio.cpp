/*
 * Plays clips on a fixed set of mixer channels and hands out voice ids instead of channel numbers.
 * LoadClip turns a path into a clip id, Play records a new voice on the channel it got, and later
 * calls find the channel again by voice. Wanted volumes are stored apart from the mixer's, so
 * muting loses nothing.
 */
#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"

namespace engine::sdl {
namespace {
constexpr int kChannels = 32;
// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 1.7 is clamped to 128.
int ToMixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio() = default;

void SdlAudio::Open() {
  if (triedOpen_) return;
  // Set before trying, so a failed attempt is not repeated at each unmute.
  triedOpen_ = true;
  muted_ = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio device (") + SDL_GetError() + "): the game starts with sound off");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Debug::LogWarning(std::string("No audio device (") + Mix_GetError() + "): the game starts with sound off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  channelVoice_.assign(kChannels, 0);
  channelVolume_.assign(kChannels, 1.0f);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

audio::ClipId SdlAudio::LoadClip(std::string_view resourcePath) {
  if (!open_) return 0;
  std::string key(resourcePath);
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto path = Resources::FindPath(resourcePath)) chunk = Mix_LoadWAV(path->c_str());
  if (chunk == nullptr) {
    Debug::LogWarning("Sound not found or unreadable: " + key);
    // Remembering the failure as 0 keeps later requests from searching and warning again.
    byPath_[key] = 0;
    return 0;
  }
  chunks_.push_back(chunk);
  // The id is the position plus one: the first chunk gets 1, and 0 stays free to mean no clip.
  audio::ClipId id = audio::ClipId(chunks_.size());
  byPath_[key] = id;
  return id;
}

audio::VoiceId SdlAudio::Play(audio::ClipId clip, float volume, bool loop) {
  if (!open_ || clip <= 0 || size_t(clip) > chunks_.size()) return 0;
  // Channel -1 asks for a free one; when all 32 are busy the call fails and the sound is dropped.
  int channel = Mix_PlayChannel(-1, chunks_[size_t(clip) - 1], loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return 0;
  audio::VoiceId voice = nextVoice_++;
  channelVoice_[size_t(channel)] = voice;
  channelVolume_[size_t(channel)] = volume;
  Mix_Volume(channel, muted_ ? 0 : ToMixVolume(volume));
  return voice;
}

// A voice loses its channel once another sound starts there, so an old id gives -1 and cannot
// touch the newer sound.
int SdlAudio::ChannelOf(audio::VoiceId voice) const {
  if (voice <= 0) return -1;
  for (size_t c = 0; c < channelVoice_.size(); ++c)
    if (channelVoice_[c] == voice) return int(c);
  return -1;
}

void SdlAudio::SetVolume(audio::VoiceId voice, float volume) {
  int c = ChannelOf(voice);
  if (c < 0) return;
  channelVolume_[size_t(c)] = volume;
  Mix_Volume(c, muted_ ? 0 : ToMixVolume(volume));
}

void SdlAudio::Stop(audio::VoiceId voice) {
  int c = ChannelOf(voice);
  if (c >= 0 && Mix_Playing(c)) Mix_HaltChannel(c);
}

bool SdlAudio::IsPlaying(audio::VoiceId voice) const {
  int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudio::SetMuted(bool muted) {
  if (!muted && !triedOpen_) Open();  // started with sound off: the device opens only now
  muted_ = muted;
  if (!open_) return;
  // Only volumes change, so sounds run on while muted and come back at their stored level.
  for (int c = 0; c < kChannels; ++c) Mix_Volume(c, muted_ ? 0 : ToMixVolume(channelVolume_[size_t(c)]));
}

}  // namespace engine::sdl
