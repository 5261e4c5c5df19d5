/*
 * Plays clips through AudioSource components and reads the outcome from a SilentAudio device that
 * records plays and volumes. The fixture installs the device for the length of a test, and sources
 * reach it through the global Audio.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() { Audio::SetDevice(&device); }
  // This body runs before the members are destroyed, so Audio has let go of `device` by then.
  // `device` dies before `world`, and sources torn down with the world find no device set.
  ~AudioSourceTest() override { Audio::SetDevice(nullptr); }
  World world;
  SilentAudio device;
};

TEST_F(AudioSourceTest, LoopingMusicFollowsItsVolumeAndStops) {
  GameObject& go = GameObject::Create("music");
  auto& source = go.AddComponent<AudioSource>();
  source.clip = "audio/bgm";
  source.loop = true;
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  ASSERT_EQ(device.Plays().size(), 1u);
  EXPECT_EQ(device.ClipPath(device.Plays()[0].clip), "audio/bgm");
  EXPECT_TRUE(device.Plays()[0].loop);
  source.SetVolume(0.0f);  // the sound button's "off"
  // The fixture's device is new for each test, so its first voice has id 1.
  EXPECT_FLOAT_EQ(device.VoiceVolume(1), 0.0f);
  source.SetVolume(7.0f);
  // Volumes above 1 are clamped.
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  go.SetActive(false);  // disabling stops it
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideAndCopiesStartSilent) {
  GameObject& go = GameObject::Create("player");
  auto& source = go.AddComponent<AudioSource>();
  source.SetVolume(0.5f);
  source.PlayOneShot("audio/shot");
  source.PlayOneShot("audio/shot", 0.5f);
  ASSERT_EQ(device.Plays().size(), 2u);
  // A one-shot's volume is scaled by the source's: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(device.Plays()[1].volume, 0.25f);
  EXPECT_EQ(device.Plays()[0].clip, device.Plays()[1].clip);  // loaded once
  source.clip = "audio/bgm";
  source.loop = true;
  source.Play();
  GameObject& copy = GameObject::Instantiate(go);
  auto* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  // Instantiate copies settings such as the volume, but not the running voice.
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_FLOAT_EQ(copied->volume(), 0.5f);
  EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace engine::audio
