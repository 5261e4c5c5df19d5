// The server program as a player starts it: its one-line refusals and its clean shutdown.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <httplib.h>
#include <filesystem>

#include "account_client.h"
#include "apps/idle_server/account_texts.h"
#include "child_process.h"
#include "net/server/net_port.h"

namespace idle_server {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;

class IdleServerProcess : public testing::Test {
protected:
  IdleServerProcess() {
    dir_ = fs::path(testing::TempDir()) /
           ("idle_server_process_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~IdleServerProcess() override { fs::remove_all(dir_); }

  std::vector<std::string> Args(int udpPort, int clockPort) const {
    return {IDLE_SERVER_BIN, "--data-dir", (dir_ / "data").string(), "--port", std::to_string(udpPort),
            "--tcp-port", std::to_string(udpPort), "--clock-port", std::to_string(clockPort),
            "--bind", "127.0.0.1", "--assets", IDLE_TEST_ASSETS_DIR,
            "--settings", (dir_ / "settings.json").string()};
  }
  void WriteMinimumCostSettings() const {
    std::ofstream(dir_ / "settings.json") << R"({"password_ops_limit": 1, "password_mem_limit": 8192})";
  }
  static int FreePort(int from) { return net::server::NetPort::GetFirstAvailablePort(from, 60000); }
  // True once the server answers on its clock port (it binds that last), within 10 s.
  static bool Serving(int clockPort) {
    httplib::Client client("127.0.0.1", clockPort);
    client.set_connection_timeout(0, 200000);
    for (int i = 0; i < 200; ++i) {
      if (client.Get("/")) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(IdleServerProcess, APortInUseEndsItWithOneLineNamingPortAndOption) {
  WriteMinimumCostSettings();
  asio::io_context io;
  asio::ip::udp::socket taken(io, {asio::ip::make_address("127.0.0.1"), 0});
  const int port = taken.local_endpoint().port();
  asio::ip::tcp::acceptor takenTcp(io, {asio::ip::make_address("127.0.0.1"), 0});
  const int clockPort = takenTcp.local_endpoint().port();

  const struct {
    std::vector<std::string> args;
    std::string port, option;
  } cases[] = {
      {Args(port, FreePort(41000)), std::to_string(port), "--port"},
      {Args(FreePort(42000), clockPort), std::to_string(clockPort), "--clock-port"},
  };
  for (const auto& c : cases) {
    ChildProcess server(c.args, (dir_ / "stderr.txt").string());
    ASSERT_EQ(server.Wait(10s), 1);
    const std::string err = server.Stderr();
    const auto line = err.find("idle_server: cannot start");
    ASSERT_NE(line, std::string::npos) << err;
    const std::string text = err.substr(line, err.find('\n', line) - line);
    EXPECT_NE(text.find(c.port), std::string::npos) << text;
    EXPECT_NE(text.find(c.option), std::string::npos) << text;
  }
}

TEST_F(IdleServerProcess, SigtermStopsItCleanlyWithTheAccountsKept) {
  WriteMinimumCostSettings();
  const int port = FreePort(43000);
  const int clockPort = FreePort(44000);
  {
    ChildProcess server(Args(port, clockPort), (dir_ / "stderr.txt").string());
    ASSERT_TRUE(Serving(clockPort)) << server.Stderr();
    test::AccountClient client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_EQ(client.Register("n", "keeper", "Secret-8812"), texts::kRegistered);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(10s), 0);
    const std::string log = server.Stderr();
    EXPECT_NE(log.find("注册成功: keeper"), std::string::npos) << log;
    EXPECT_NE(log.find("服务器已关闭"), std::string::npos) << log;
    EXPECT_EQ(log.find("Secret-8812"), std::string::npos);
  }
  ChildProcess again(Args(port, clockPort), (dir_ / "stderr2.txt").string());
  ASSERT_TRUE(Serving(clockPort)) << again.Stderr();
  test::AccountClient client;
  ASSERT_TRUE(client.Connect(port));
  EXPECT_EQ(client.Login("keeper", "Secret-8812"), std::string("true:") + texts::kLoggedIn);
  again.Signal(SIGINT);
  EXPECT_EQ(again.Wait(10s), 0);
}

}  // namespace
}  // namespace idle_server
