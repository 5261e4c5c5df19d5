// The server program as a player starts it: its one-line refusals and its clean shutdown.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <httplib.h>
#include <filesystem>
#include <thread>

#include "account_client.h"
#include "apps/idle_server/account_texts.h"
#include "child_process.h"
#include "net/server/net_port.h"
#include "test_database.h"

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

  // The server's arguments; its TCP port is the UDP one unless given.
  std::vector<std::string> Args(int udpPort, int clockPort, int tcpPort = 0) const {
    return {IDLE_SERVER_BIN, "--data-dir", (dir_ / "data").string(), "--port", std::to_string(udpPort),
            "--tcp-port", std::to_string(tcpPort ? tcpPort : udpPort), "--clock-port", std::to_string(clockPort),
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
  asio::ip::tcp::acceptor takenTcp(io, {asio::ip::make_address("0.0.0.0"), 0});
  const int tcpPort = takenTcp.local_endpoint().port();

  const struct {
    std::vector<std::string> args;
    std::string port, option;
  } cases[] = {
      {Args(port, FreePort(41000)), std::to_string(port), "--port"},
      {Args(FreePort(42000), FreePort(41000), tcpPort), std::to_string(tcpPort), "--tcp-port"},
      {Args(FreePort(42000), tcpPort), std::to_string(tcpPort), "--clock-port"},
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

// Two servers on different ports sharing one database: what one stores the other serves.
class IdleServerOnPostgres : public IdleServerProcess {
protected:
  std::vector<std::string> ArgsOn(const std::string& url, int port, int clockPort, const char* name) const {
    std::vector<std::string> args = Args(port, clockPort);
    args.insert(args.end(), {"--store", "postgres", "--db", url});
    args[2] = (dir_ / name).string();  // each its own data folder: nothing is shared through files
    return args;
  }
};

TEST_F(IdleServerOnPostgres, WhatOneServerStoresTheOtherServes) {
  IDLE_REQUIRE_DATABASE();
  WriteMinimumCostSettings();
  test::TestDatabase db;
  const int portA = FreePort(45000), clockA = FreePort(46000);
  ChildProcess a(ArgsOn(db.Url(), portA, clockA, "a"), (dir_ / "a.txt").string());
  ASSERT_TRUE(Serving(clockA)) << a.Stderr();
  const int portB = FreePort(portA + 1), clockB = FreePort(clockA + 1);
  ChildProcess b(ArgsOn(db.Url(), portB, clockB, "b"), (dir_ / "b.txt").string());
  ASSERT_TRUE(Serving(clockB)) << b.Stderr();

  test::AccountClient onA, onB, racerA, racerB;
  ASSERT_TRUE(onA.Connect(portA) && onB.Connect(portB) && racerA.Connect(portA) && racerB.Connect(portB));
  ASSERT_EQ(onA.Register("n", "shared", "Pw-5512"), texts::kRegistered);
  EXPECT_EQ(onB.Register("n", "shared", "other"), texts::kAccountExists);
  EXPECT_EQ(onB.Login("shared", "Pw-5512"), std::string("true:") + texts::kLoggedIn);
  EXPECT_EQ(onB.Download(), net::Bytes{});

  // The same new account asked of both servers at once: one wins, the other is told it exists.
  std::optional<std::string> first, second;
  std::thread t([&] { first = racerA.Register("n", "raced", "x"); });
  second = racerB.Register("n", "raced", "y");
  t.join();
  ASSERT_TRUE(first && second);
  EXPECT_EQ((*first == texts::kRegistered) + (*second == texts::kRegistered), 1) << *first << " / " << *second;
  EXPECT_EQ((*first == texts::kAccountExists) + (*second == texts::kAccountExists), 1);

  a.Signal(SIGTERM);
  b.Signal(SIGTERM);
  EXPECT_EQ(a.Wait(10s), 0);
  EXPECT_EQ(b.Wait(10s), 0);
}

}  // namespace
}  // namespace idle_server
