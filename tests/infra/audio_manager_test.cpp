/*
 * Runs the audio manager against a silent device that records each play, then inspects the
 * recorded clip, volume and loop flag. Effects are looked up in mDicAudio and music by name, and
 * the voice from DefaultPlayer is what stops the music.
 */
#include "infra/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace infra {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::audio::Audio::SetDevice(&device_); }
  // Detaches the device before the fixture's members are destroyed, so Audio isn't left pointing
  // at device_.
  void TearDown() override { engine::audio::Audio::SetDevice(nullptr); }
  engine::audio::SilentAudio device_;
  engine::World world_;
};

TEST_F(AudioManagerTest, ShotSoundPlaysOnceAtFullVolumeOverWhatPlays) {
  AudioManager& audio = AudioManager::GetInstance();
  audio.mDicAudio = {"audio/shot"};
  // Set low on purpose: the recorded volume of 1.0 shows that the shot ignores m_soundVolume.
  audio.m_soundVolume = 0.2f;
  audio.playAudio(ClicType::射击);
  audio.playAudio(ClicType::射击);
  ASSERT_EQ(device_.Plays().size(), 2u);
  EXPECT_EQ(device_.ClipPath(device_.Plays()[0].clip), "audio/shot");
  EXPECT_FLOAT_EQ(device_.Plays()[0].volume, 1.0f);
  EXPECT_FALSE(device_.Plays()[0].loop);
}

TEST_F(AudioManagerTest, UnknownClipPlaysNothing) {
  AudioManager& audio = AudioManager::GetInstance();
  audio.playAudio(ClicType::射击);  // no clips authored
  EXPECT_TRUE(device_.Plays().empty());
}

TEST_F(AudioManagerTest, MusicLoopsAtTheMusicVolumeUnlessDisabled) {
  AudioManager& audio = AudioManager::GetInstance();
  // Disabled music isn't started at all, rather than started at volume zero.
  audio.m_musicEnable = false;
  audio.playMusic("bgm");
  EXPECT_TRUE(device_.Plays().empty());
  audio.m_musicEnable = true;
  audio.m_musicVolume = 0.5f;
  audio.playMusic("bgm");
  ASSERT_EQ(device_.Plays().size(), 1u);
  // The bare name "bgm" is looked up under "audio/".
  EXPECT_EQ(device_.ClipPath(device_.Plays()[0].clip), "audio/bgm");
  EXPECT_TRUE(device_.Plays()[0].loop);
  EXPECT_FLOAT_EQ(device_.Plays()[0].volume, 0.5f);
  // The voice is kept in a local because DefaultPlayer returns 0 once the music has stopped.
  const auto voice = audio.DefaultPlayer();
  EXPECT_TRUE(device_.IsPlaying(voice));
  audio.stopMusic(voice);
  EXPECT_FALSE(device_.IsPlaying(voice));
  EXPECT_EQ(audio.DefaultPlayer(), 0);
}

TEST_F(AudioManagerTest, IsFoundInTheSceneOrCreatedOnce) {
  AudioManager& first = AudioManager::GetInstance();
  EXPECT_EQ(first.gameObject().name(), "(singleton)AudioManager");
  EXPECT_EQ(&AudioManager::GetInstance(), &first);
}

}  // namespace
}  // namespace infra
