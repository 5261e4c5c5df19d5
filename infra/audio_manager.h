#pragma once
// AudioManager: plays the game's sound clips (the shot sound of every projectile) and its
// music through the engine's audio device; silent when there is none. Per-scene singleton;
// main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "infra/singleton_behavior.h"

namespace infra {

enum class ClicType : std::int32_t {
  射击 = 0,  // the shot
};

class AudioManager : public engine::Behaviour<AudioManager, SingletonBehavior<AudioManager>> {
 public:
  // Resource paths of the clips, indexed by ClicType ("audio/shot").
  std::vector<std::string> mDicAudio;
  bool m_musicEnable = true;
  bool m_soundEnable = true;
  float m_musicVolume = 1.0f;
  float m_soundVolume = 1.0f;

  // Plays clip `clipName` once at full volume, over whatever plays. Nothing for an unknown
  // clip or one that cannot be loaded.
  void playAudio(ClicType clipName);
  // When music is enabled: loads "audio/" + `str`, makes it the default player's clip and
  // loops it at m_musicVolume (the previous music stops).
  void playMusic(const std::string& str);
  // Stops what `ads` plays.
  void stopMusic(engine::audio::VoiceId ads);

  // The voice the default player is looping (0: none).
  [[nodiscard]] engine::audio::VoiceId DefaultPlayer() const { return m_defaultPlayer; }

 private:
  engine::audio::ClipId ClipFor(std::size_t index);

  std::vector<engine::audio::ClipId> m_clips;  // loaded on first use; 0 = not loaded
  engine::audio::VoiceId m_defaultPlayer = 0;
};

}  // namespace infra
