// The failure log of a server-wide procedure leaves out the arguments of the procedures named
// secret (passwords travel in them), and only those.

#include <gtest/gtest.h>

#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

TEST(SecretArgumentRpcs, FailureLogLeavesOutTheirArgumentsOnly) {
  TestServer server;
  server.SecretArgumentRpcs = {"Count"};
  server.StartOnFreePort();
  net::test::LogCapture errors(NDebug::LogErrorHandle());
  RawPeer peer(server.port());
  peer.SendCall("Count", {Value("hunter2-secret")});
  peer.SendCall("Echo", {Value(std::int32_t{1}), Value("visible-text")});
  peer.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  ASSERT_TRUE(NDebug::Flush());

  bool hidden = false, shown = false;
  for (const std::string& line : errors.Lines()) {
    EXPECT_EQ(line.find("hunter2-secret"), std::string::npos) << line;
    hidden = hidden || line.find("Count(System.Int32) 参数:(不显示)") != std::string::npos;
    shown = shown || line.find("visible-text") != std::string::npos;
  }
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace net::server::test
