/*
 * Plays one-shot clips through a cache of clip ids filled on demand, and loops a single music
 * voice whose id is kept so the next track or stopMusic can end it.
 */
#include "infra/audio_manager.h"

namespace infra {

engine::audio::ClipId AudioManager::ClipFor(std::size_t index) {
  if (index >= mDicAudio.size()) return 0;
  // mDicAudio may have grown since the last call. New slots hold 0, and a failed load leaves 0, so
  // the next call retries.
  if (m_clips.size() < mDicAudio.size()) m_clips.resize(mDicAudio.size(), 0);
  if (m_clips[index] == 0) m_clips[index] = engine::audio::Audio::Device().LoadClip(mDicAudio[index]);
  return m_clips[index];
}

void AudioManager::playAudio(ClicType clipName) {
  const auto index = static_cast<std::int32_t>(clipName);
  if (index < 0) return;
  const engine::audio::ClipId clip = ClipFor(static_cast<std::size_t>(index));
  if (clip == 0) return;
  engine::audio::Audio::Device().Play(clip, 1.0f, false);
}

void AudioManager::playMusic(const std::string& str) {
  if (!m_musicEnable) return;
  engine::audio::IAudioDevice& device = engine::audio::Audio::Device();
  const engine::audio::ClipId clip = device.LoadClip("audio/" + str);
  // Runs even when the new clip failed to load, which leaves silence and the id at 0.
  if (m_defaultPlayer != 0) device.Stop(m_defaultPlayer);
  m_defaultPlayer = clip != 0 ? device.Play(clip, m_musicVolume, true) : 0;
}

void AudioManager::stopMusic(engine::audio::VoiceId ads) {
  engine::audio::Audio::Device().Stop(ads);
  if (ads == m_defaultPlayer) m_defaultPlayer = 0;
}

}  // namespace infra
