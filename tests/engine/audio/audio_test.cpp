/*
 * Checks that the silent device's record of plays stays bounded over a long run without losing a
 * loop that still plays.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

namespace engine::audio {
namespace {

TEST(SilentAudio, RecordOfPlaysStaysBoundedWhileLoopsKeepPlaying) {
  SilentAudio device;
  const ClipId bgm = device.LoadClip("audio/bgm");
  const ClipId shot = device.LoadClip("audio/shot");
  const VoiceId music = device.Play(bgm, 0.5f, true);
  VoiceId last = 0;
  for (int i = 0; i < 100000; ++i) last = device.Play(shot, 1.0f, false);
  device.SetVolume(last, 0.25f);

  // The music was played first and has long left this window, yet it must stay known because it
  // loops.
  EXPECT_EQ(device.Plays().size(), SilentAudio::kRecordedPlays);
  EXPECT_EQ(device.Plays().back().clip, shot);
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_FLOAT_EQ(device.VoiceVolume(music), 0.5f);
  EXPECT_FLOAT_EQ(device.VoiceVolume(last), 0.25f);
  // Voice ids count up by one, so this id is the newest one outside the window. An unknown voice
  // reports volume 0.
  EXPECT_FLOAT_EQ(device.VoiceVolume(last - int(SilentAudio::kRecordedPlays)), 0.0f);  // forgotten

  // Loops started and stopped over and over are forgotten too.
  for (int i = 0; i < 1000; ++i) device.Stop(device.Play(bgm, 1.0f, true));
  // A thousand finished loops must not push out the one still running.
  EXPECT_TRUE(device.IsPlaying(music));
  device.Stop(music);
  EXPECT_FALSE(device.IsPlaying(music));
}

}  // namespace
}  // namespace engine::audio
