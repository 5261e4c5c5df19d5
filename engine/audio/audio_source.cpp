/*
 * Controls one main voice on the current device, with voice_ as its handle and 0 meaning none.
 * Play, Stop and SetVolume act on that voice, while PlayOneShot starts voices it does not track.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// voice_ is left at 0, so the copy cannot stop or change the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_) {}

void AudioSource::SetVolume(float volume) {
  // NaN is tested first because std::clamp would pass it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (voice_) Audio::Device().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  Stop();
  IAudioDevice& device = Audio::Device();
  ClipId id = device.LoadClip(clip);
  if (id == 0) return;
  voice_ = device.Play(id, volume_, loop);
}

void AudioSource::Stop() {
  if (voice_) Audio::Device().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && Audio::Device().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  IAudioDevice& device = Audio::Device();
  ClipId id = device.LoadClip(oneShotClip);
  if (id != 0) device.Play(id, volume_ * std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

}  // namespace engine::audio
