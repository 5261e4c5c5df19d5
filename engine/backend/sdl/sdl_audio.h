#pragma once
// Audio through SDL2_mixer. The device opens on Open(), or when sound is first switched on; when
// it cannot be opened the game carries on with sound off (it says so once in the log) and every
// call is a silent no-op. Main thread.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudio final : public audio::IAudioDevice {
 public:
  // Starts muted with no device open; never throws.
  SdlAudio();
  // Opens the default device (tried once per object) and unmutes. Available() tells whether it
  // worked.
  void Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  [[nodiscard]] bool Available() const override { return open_; }
  audio::ClipId LoadClip(std::string_view resourcePath) override;
  audio::VoiceId Play(audio::ClipId clip, float volume, bool loop) override;
  void SetVolume(audio::VoiceId voice, float volume) override;
  void Stop(audio::VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(audio::VoiceId voice) const override;
  void SetMuted(bool muted) override;
  [[nodiscard]] bool Muted() const override { return muted_; }

 private:
  [[nodiscard]] int ChannelOf(audio::VoiceId voice) const;
  bool open_ = false;
  bool triedOpen_ = false;
  bool muted_ = true;
  std::vector<Mix_Chunk*> chunks_;  // clip id - 1
  std::unordered_map<std::string, audio::ClipId> byPath_;
  std::vector<audio::VoiceId> channelVoice_;  // which voice last started on each channel
  std::vector<float> channelVolume_;
  audio::VoiceId nextVoice_ = 1;
};

}  // namespace engine::sdl
