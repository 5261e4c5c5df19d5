#pragma once
// A sound player on a scene object: a clip by resource path, a volume that applies at once to
// what is playing, looping, and one-shot plays on top. It plays through Audio::Device(), so it
// is silent (but keeps its state) in the headless backend. Stops when disabled. Main thread.

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioSource() = default;
  // A copy has the same settings but plays nothing yet.
  AudioSource(const AudioSource& other);

  std::string clip;  // resource path, "audio/bgm"
  bool loop = false;
  bool playOnAwake = false;

  [[nodiscard]] float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  // (Re)starts `clip`; nothing when it cannot be loaded.
  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const;
  // Plays another clip once at volume × volumeScale, beside whatever plays.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

  void Awake() override;
  void OnDisable() override { Stop(); }

 private:
  float volume_ = 1.0f;
  VoiceId voice_ = 0;
};

}  // namespace engine::audio
