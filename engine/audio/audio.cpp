/*
 * Keeps the books of a sound device without making sound, and holds the pointer to the current
 * device. LoadClip hands out the ids that Play checks, and Play and Stop pass ended voices to
 * Forget, which bounds the record.
 */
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
  if (plays_.size() > kRecordedPlays) plays_.pop_front();
  const VoiceId voice = ++lastVoice_;
  voices_[voice] = {volume, loop};
  if (!loop) Forget(voice);  // a silent one-shot ends at once
  return voice;
}

void SilentAudio::Forget(VoiceId endedVoice) {
  ended_.push_back(endedVoice);
  // With 256 ended voices remembered, the 257th pushes out the oldest; playing loops are not in
  // this queue.
  if (ended_.size() <= kRecordedPlays) return;
  voices_.erase(ended_.front());
  ended_.pop_front();
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudio::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  // Returning for a voice that has already ended keeps it from entering ended_ twice.
  if (it == voices_.end() || !it->second.looping) return;
  it->second.looping = false;
  Forget(voice);
}

bool SilentAudio::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.looping;
}

const std::string& SilentAudio::ClipPath(ClipId clip) const {
  static const std::string none;
  return clip > 0 && size_t(clip) <= clips_.size() ? clips_[size_t(clip) - 1] : none;
}

float SilentAudio::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() ? it->second.volume : 0.0f;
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
