#pragma once
// Sound and music playback: the device interface the backends implement (SDL2_mixer in the
// SDL backend, SilentAudio everywhere else) and the process-wide current device that
// AudioSource components play through. Main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

using ClipId = int;   // 0: no clip
using VoiceId = int;  // 0: nothing playing

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // False when no sound can be heard (no device, or the silent stand-in).
  [[nodiscard]] virtual bool Available() const = 0;
  // Loads a clip by resource path ("audio/shot" finds assets/audio/shot.wav or .ogg), once per
  // path. Returns 0 when the clip cannot be found or read.
  virtual ClipId LoadClip(std::string_view resourcePath) = 0;
  // Starts a clip; volume 0..1. Returns 0 when nothing could be started.
  virtual VoiceId Play(ClipId clip, float volume, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
  // Sound switched off by the player: plays still return voices but are not heard.
  virtual void SetMuted(bool muted) = 0;
  [[nodiscard]] virtual bool Muted() const = 0;
};

// Hears nothing, remembers what was asked: the headless backend and tests use it.
class SilentAudio final : public IAudioDevice {
 public:
  struct PlayCall {
    ClipId clip;
    float volume;
    bool loop;
  };
  [[nodiscard]] bool Available() const override { return false; }
  ClipId LoadClip(std::string_view resourcePath) override;
  VoiceId Play(ClipId clip, float volume, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetMuted(bool muted) override { muted_ = muted; }
  [[nodiscard]] bool Muted() const override { return muted_; }

  [[nodiscard]] const std::vector<PlayCall>& Plays() const { return plays_; }
  [[nodiscard]] const std::string& ClipPath(ClipId clip) const;
  [[nodiscard]] float VoiceVolume(VoiceId voice) const;

 private:
  std::vector<std::string> clips_;
  std::vector<PlayCall> plays_;
  std::vector<bool> looping_;  // per voice, true while a loop plays
  std::vector<float> volumes_;
  bool muted_ = false;
};

// The device AudioSource components use. Until a backend sets one it is a SilentAudio.
class Audio {
 public:
  static IAudioDevice& Device();
  // Not owned; null restores the silent default. The backend sets it at start.
  static void SetDevice(IAudioDevice* device);
};

}  // namespace engine::audio
