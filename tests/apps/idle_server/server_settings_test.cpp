/*
 * Feeds JSON text to the settings parser and checks both the values taken and the number of
 * problems reported. A bad entry costs only itself: the rest still applies and the call returns
 * true. The last test covers how the data directory is chosen.
 */
#include "apps/idle_server/server_settings.h"

#include <gtest/gtest.h>

namespace idle_server {
namespace {

TEST(ServerSettings, ReadsKnownKeysAndReportsTheRest) {
  ServerSettings s;
  std::vector<std::string> problems;
  ASSERT_TRUE(ApplyServerSettingsJson(
      R"({"port": 7000, "tcp_port": 7001, "clock_port": 7002, "data_dir": "/srv/idle",
          "store": "postgres", "db": "postgresql:///idle", "main": true,
          "password_ops_limit": 3, "password_mem_limit": 65536,
          "clock": 1, "tcp_port ": 1, "port": 7000})",
      s, problems));
  EXPECT_EQ(s.port, 7000);
  EXPECT_EQ(s.tcpPort, 7001);
  EXPECT_EQ(s.clockPort, 7002);
  EXPECT_EQ(s.dataDir, "/srv/idle");
  EXPECT_EQ(s.store, "postgres");
  EXPECT_EQ(s.db, "postgresql:///idle");
  EXPECT_TRUE(s.main);
  EXPECT_EQ(s.passwordOpsLimit, 3u);
  EXPECT_EQ(s.passwordMemLimit, 65536u);
  // The unknown "clock" and the "tcp_port " with a trailing space; the repeated port is not
  // reported.
  EXPECT_EQ(problems.size(), 2u);
}

TEST(ServerSettings, SkipsValuesOfTheWrongTypeOrRange) {
  ServerSettings s;
  std::vector<std::string> problems;
  ASSERT_TRUE(ApplyServerSettingsJson(
      R"({"port": 0, "tcp_port": 70000, "clock_port": "80", "store": "redis", "main": "yes",
          "password_ops_limit": -1})",
      s, problems));
  // Each skipped value leaves the default in place, here 666; 0 is out of range for a port, as is
  // 70000.
  EXPECT_EQ(s.port, 666);
  EXPECT_EQ(s.tcpPort, 666);
  EXPECT_EQ(s.clockPort, 8666);
  EXPECT_EQ(s.store, "file");
  EXPECT_FALSE(s.main);
  EXPECT_EQ(s.passwordOpsLimit, 0u);
  EXPECT_EQ(problems.size(), 6u);
  // Valid JSON, but not an object, so the whole text is refused.
  EXPECT_FALSE(ApplyServerSettingsJson("[1]", s, problems));
}

TEST(ServerSettings, DataDirectoryDefaultsPerUser) {
  ServerSettings s;
  EXPECT_EQ(ResolveServerDataDir(s, "/x/share", "/home/u"), "/x/share/idle_server/");
  EXPECT_EQ(ResolveServerDataDir(s, "", "/home/u"), "/home/u/.local/share/idle_server/");
  s.dataDir = "/srv/data";
  // A configured directory wins over both others and only gains the closing slash.
  EXPECT_EQ(ResolveServerDataDir(s, "/x/share", "/home/u"), "/srv/data/");
}

}  // namespace
}  // namespace idle_server
