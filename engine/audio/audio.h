#pragma once
// Sound and music playback: the device interface the backends implement (SDL2_mixer in the
// SDL backend, SilentAudio everywhere else) and the process-wide current device that
// AudioSource components play through. Main thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Hears nothing, remembers what was asked: the headless backend and tests use it. The record
// is bounded (a game that runs for days plays millions of shots): the latest kRecordedPlays
// plays, every loop until it is stopped, and the latest kRecordedPlays ended voices.
class SilentAudio final : public IAudioDevice {
 public:
  static constexpr std::size_t kRecordedPlays = 256;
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

  // The latest plays, oldest first.
  [[nodiscard]] const std::deque<PlayCall>& Plays() const { return plays_; }
  [[nodiscard]] const std::string& ClipPath(ClipId clip) const;
  // 0 for a voice that is no longer remembered.
  [[nodiscard]] float VoiceVolume(VoiceId voice) const;

 private:
  struct Voice {
    float volume;
    bool looping;  // true while a loop plays
  };
  void Forget(VoiceId endedVoice);

  std::vector<std::string> clips_;
  std::deque<PlayCall> plays_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::deque<VoiceId> ended_;  // remembered voices that no longer play, oldest first
  VoiceId lastVoice_ = 0;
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
