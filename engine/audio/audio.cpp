#include "engine/audio/audio.h"

namespace engine::audio {

ClipId SilentAudio::LoadClip(std::string_view resourcePath) {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i] == resourcePath) return ClipId(i + 1);
  clips_.emplace_back(resourcePath);
  return ClipId(clips_.size());
}

VoiceId SilentAudio::Play(ClipId clip, float volume, bool loop) {
  if (clip <= 0 || size_t(clip) > clips_.size()) return 0;
  plays_.push_back({clip, volume, loop});
  looping_.push_back(loop);
  volumes_.push_back(volume);
  return VoiceId(looping_.size());
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
  if (voice > 0 && size_t(voice) <= volumes_.size()) volumes_[size_t(voice) - 1] = volume;
}

void SilentAudio::Stop(VoiceId voice) {
  if (voice > 0 && size_t(voice) <= looping_.size()) looping_[size_t(voice) - 1] = false;
}

bool SilentAudio::IsPlaying(VoiceId voice) const {
  return voice > 0 && size_t(voice) <= looping_.size() && looping_[size_t(voice) - 1];
}

const std::string& SilentAudio::ClipPath(ClipId clip) const {
  static const std::string none;
  return clip > 0 && size_t(clip) <= clips_.size() ? clips_[size_t(clip) - 1] : none;
}

float SilentAudio::VoiceVolume(VoiceId voice) const {
  return voice > 0 && size_t(voice) <= volumes_.size() ? volumes_[size_t(voice) - 1] : 0.0f;
}

namespace {
IAudioDevice* g_device = nullptr;
}

IAudioDevice& Audio::Device() {
  static SilentAudio silent;
  return g_device ? *g_device : silent;
}

void Audio::SetDevice(IAudioDevice* device) { g_device = device; }

}  // namespace engine::audio
