/*
 * Feeds JSON text and files into a Settings object and checks which fields change and what lands
 * in the problem list. Each call writes over the same object, so calls made in sequence act as
 * layers, and a key that is absent or refused leaves the earlier value standing. Problems are
 * collected as text rather than thrown.
 */
#include "apps/idle_archer/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace idle_archer {
namespace {

TEST(Settings, ShippedDefaultsReadCleanly) {
  Settings s;
  std::vector<std::string> problems;
  ApplySettingsFile(std::string(IDLE_TEST_ASSETS_DIR) + "/settings.json", s, problems);
  // gtest evaluates the streamed message only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.serverPort, 666);
  EXPECT_TRUE(s.sound);
  EXPECT_EQ(s.windowWidth, 720);
  EXPECT_EQ(s.windowHeight, 1280);
}

TEST(Settings, LaterLayersOverrideOnlyTheirKeys) {
  Settings s;
  std::vector<std::string> problems;
  ASSERT_TRUE(ApplySettingsJson(R"({"server_host": "10.0.0.2", "server_port": 700})", s, problems));
  ASSERT_TRUE(ApplySettingsJson(R"({"sound": false})", s, problems));
  EXPECT_EQ(s.serverHost, "10.0.0.2");
  EXPECT_EQ(s.serverPort, 700);
  EXPECT_FALSE(s.sound);
  EXPECT_TRUE(problems.empty());
}

// Three of the four keys are refused: a port given as a string, an unknown name and a zero fps.
// The valid font is still applied, and the call returns true because the text itself is
// well-formed JSON.
TEST(Settings, WrongTypesUnknownKeysAndRangesAreReportedAndSkipped) {
  Settings s;
  std::vector<std::string> problems;
  ASSERT_TRUE(ApplySettingsJson(R"({"server_port": "666", "colour": 1, "fps": 0, "font": "/f.ttc"})", s, problems));
  EXPECT_EQ(s.serverPort, 666);
  EXPECT_EQ(s.fps, 60);
  EXPECT_EQ(s.font, "/f.ttc");
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("colour"), std::string::npos);
}

// The numbers are chosen to look plausible if cut to 32 bits: 4294967962 is 2^32 + 666,
// -4294967236 is -2^32 + 60, and 2^64 - 1 would become -1. Port starts at 700 so that a wrapped
// 666 would show. For fps the wrapped value equals the default, so only the problem entry reveals
// the refusal.
TEST(Settings, IntegersBeyondTheIntRangeAreRefusedNotWrapped) {
  Settings s;
  s.serverPort = 700;
  std::vector<std::string> problems;
  ASSERT_TRUE(ApplySettingsJson(
      R"({"server_port": 4294967962, "fps": -4294967236, "ad_load_seconds": 18446744073709551615})", s, problems));
  EXPECT_EQ(s.serverPort, 700);
  EXPECT_EQ(s.fps, 60);
  EXPECT_EQ(s.adLoadSeconds, 1);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("\"server_port\" is out of range"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("\"ad_load_seconds\""), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("\"fps\""), std::string::npos) << problems[2];
}

TEST(Settings, MalformedUserFileChangesNothingAndIsKept) {
  // The JSON breaks off after a valid pair; sound must stay true, so nothing read before the error
  // may be applied.
  auto path = std::filesystem::temp_directory_path() / "idle_archer_settings_test.json";
  { std::ofstream(path) << "{\"sound\": false,"; }
  Settings s;
  std::vector<std::string> problems;
  ApplySettingsFile(path.string(), s, problems);
  EXPECT_TRUE(s.sound);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
  ApplySettingsFile(path.string(), s, problems);  // a missing file is no problem
  EXPECT_EQ(problems.size(), 1u);
}

TEST(Settings, DataDirComesFromTheSettingWithATrailingSlash) {
  Settings s;
  s.dataDir = "/tmp/idle";
  EXPECT_EQ(ResolveDataDir(s), "/tmp/idle/");
  // With no folder configured, some non-empty default must still come back.
  s.dataDir.clear();
  EXPECT_FALSE(ResolveDataDir(s).empty());
}

}  // namespace
}  // namespace idle_archer
