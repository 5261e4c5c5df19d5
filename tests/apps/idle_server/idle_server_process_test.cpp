// The server program as a player starts it: its one-line refusals and its clean shutdown.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <filesystem>
#include <map>
#include <thread>

#include "account_client.h"
#include "apps/idle_server/account_texts.h"
#include "child_process.h"
#include "tests/fresh_test_dir.h"
#include "test_database.h"

namespace idle_server {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;

// Runs the real binary as a child and reaches it only through arguments, signals and sockets.
// Settings, data, logs and ready files all lie under dir_, so a second child given the same
// directory sees what the first one stored.
class IdleServerProcess : public testing::Test {
 protected:
  IdleServerProcess() { dir_ = idle_test::FreshTestDir("idle_server_process"); }
  ~IdleServerProcess() override { fs::remove_all(dir_); }

  // The server's arguments (0: any free port).
  std::vector<std::string> Args(int udpPort, int clockPort, int tcpPort = 0) const {
    // The order matters: OnDatabase replaces the data folder by its index, 2.
    return {IDLE_SERVER_BIN,
            "--data-dir",
            (dir_ / "data").string(),
            "--port",
            std::to_string(udpPort),
            "--tcp-port",
            std::to_string(tcpPort),
            "--clock-port",
            std::to_string(clockPort),
            "--bind",
            "127.0.0.1",
            "--assets",
            IDLE_TEST_ASSETS_DIR,
            "--settings",
            (dir_ / "settings.json").string()};
  }
  // Call this before starting a server: the file lies at the path that Args passes as --settings.
  void WriteMinimumCostSettings() const {
    std::ofstream(dir_ / "settings.json") << R"({"password_ops_limit": 1, "password_mem_limit": 8192})";
  }
  // The ports a server started with `--ready-file path` serves on, once it wrote them (10 s at
  // most); empty when it did not.
  static std::map<std::string, int> ReadyPorts(const fs::path& path) {
    // 400 tries 25 ms apart make up the 10 s. Each try opens the file anew and starts with an
    // empty map, so nothing carries over from an earlier, shorter read.
    for (int i = 0; i < 400; ++i) {
      std::ifstream in(path);
      std::map<std::string, int> ports;
      std::string line;
      while (std::getline(in, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
          ports[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
      // A missing file, or one with fewer than three name=number lines, counts as not ready yet.
      // Lines without '=' are skipped.
      if (ports.size() == 3) return ports;
      std::this_thread::sleep_for(25ms);
    }
    return {};
  }
  // Arguments for a server on free ports that writes them to `ready`.
  std::vector<std::string> OnFreePorts(const fs::path& ready) const {
    std::vector<std::string> args = Args(0, 0);
    // Added at the end, so the positions of the arguments from Args stay as they are.
    args.insert(args.end(), {"--ready-file", ready.string()});
    return args;
  }

  fs::path dir_;
};

TEST_F(IdleServerProcess, APortInUseEndsItWithOneLineNamingPortAndOption) {
  WriteMinimumCostSettings();
  asio::io_context io;
  // Port 0 lets the system choose a free port. The socket stays open to the end of the test, so
  // the server cannot get that port.
  asio::ip::udp::socket taken(io, {asio::ip::make_address("127.0.0.1"), 0});
  const int port = taken.local_endpoint().port();
  // Bound to every interface, so it is in the way whichever local address the server binds.
  asio::ip::tcp::acceptor takenTcp(io, {asio::ip::make_address("0.0.0.0"), 0});
  const int tcpPort = takenTcp.local_endpoint().port();

  // Each case passes one taken port and 0 for the others, so only the option under test can
  // collide. The clock serves HTTP, which runs over TCP, so its case can reuse the taken TCP port.
  const struct {
    std::vector<std::string> args;
    std::string port, option;
  } cases[] = {
      {Args(port, 0, 0), std::to_string(port), "--port"},
      {Args(0, 0, tcpPort), std::to_string(tcpPort), "--tcp-port"},
      {Args(0, tcpPort, 0), std::to_string(tcpPort), "--clock-port"},
  };
  for (const auto& c : cases) {
    // Opening the child's stderr file truncates it, so the search below cannot find the line of an
    // earlier case.
    ChildProcess server(c.args, (dir_ / "stderr.txt").string());
    // Exactly 1 is the server's own refusal: a failed exec would give 127, and death by a signal
    // 128 plus its number.
    ASSERT_EQ(server.Wait(10s), 1);
    const std::string err = server.Stderr();
    const auto line = err.find("idle_server: cannot start");
    ASSERT_NE(line, std::string::npos) << err;
    // Cut to the single line, so that port and option must both be named there and not somewhere
    // else in the log.
    const std::string text = err.substr(line, err.find('\n', line) - line);
    EXPECT_NE(text.find(c.port), std::string::npos) << text;
    EXPECT_NE(text.find(c.option), std::string::npos) << text;
  }
}

TEST_F(IdleServerProcess, SigtermStopsItCleanlyWithTheAccountsKept) {
  WriteMinimumCostSettings();
  {
    // The block ends the first server and its client before another server opens the same data
    // directory.
    ChildProcess server(OnFreePorts(dir_ / "ready1"), (dir_ / "stderr.txt").string());
    const auto ports = ReadyPorts(dir_ / "ready1");
    ASSERT_FALSE(ports.empty()) << server.Stderr();
    test::AccountClient client;
    ASSERT_TRUE(client.Connect(ports.at("udp")));
    ASSERT_EQ(client.Register("n", "keeper", "Secret-8812"), texts::kRegistered);
    server.Signal(SIGTERM);
    // 0 shows that the server handled the signal and returned; killed by SIGTERM it would give 128
    // + 15 = 143.
    EXPECT_EQ(server.Wait(10s), 0);
    const std::string log = server.Stderr();
    EXPECT_NE(log.find("注册成功: keeper"), std::string::npos) << log;
    EXPECT_NE(log.find("服务器已关闭"), std::string::npos) << log;
    // The log may name the account, as checked above, but must not hold its password.
    EXPECT_EQ(log.find("Secret-8812"), std::string::npos);
  }
  // A new process on the same data directory, so the account can only come from what the first one
  // wrote. This round uses TCP and SIGINT, where the first used UDP and SIGTERM.
  ChildProcess again(OnFreePorts(dir_ / "ready2"), (dir_ / "stderr2.txt").string());
  const auto ports = ReadyPorts(dir_ / "ready2");
  ASSERT_FALSE(ports.empty()) << again.Stderr();
  test::AccountClient client(test::AccountClient::Transport::Tcp);
  ASSERT_TRUE(client.Connect(ports.at("tcp")));
  EXPECT_EQ(client.Login("keeper", "Secret-8812"), std::string("true:") + texts::kLoggedIn);
  again.Signal(SIGINT);
  EXPECT_EQ(again.Wait(10s), 0);
}

// Two servers on different ports sharing one database: what one stores the other serves.
class IdleServerOnPostgres : public IdleServerProcess {
 protected:
  // The name keeps the two servers' files apart: "a" gives the ready file a.ready and the data
  // folder a.
  std::vector<std::string> OnDatabase(const std::string& url, const char* name) const {
    std::vector<std::string> args = OnFreePorts(dir_ / (std::string(name) + ".ready"));
    args.insert(args.end(), {"--store", "postgres", "--db", url});
    args[2] = (dir_ / name).string();  // each its own data folder: nothing is shared through files
    return args;
  }
};

TEST_F(IdleServerOnPostgres, WhatOneServerStoresTheOtherServes) {
  IDLE_REQUIRE_DATABASE();
  WriteMinimumCostSettings();
  test::TestDatabase db;
  ChildProcess a(OnDatabase(db.Url(), "a"), (dir_ / "a.txt").string());
  ChildProcess b(OnDatabase(db.Url(), "b"), (dir_ / "b.txt").string());
  const auto portsA = ReadyPorts(dir_ / "a.ready");
  const auto portsB = ReadyPorts(dir_ / "b.ready");
  ASSERT_FALSE(portsA.empty()) << a.Stderr();
  ASSERT_FALSE(portsB.empty()) << b.Stderr();
  const int portA = portsA.at("udp"), portB = portsB.at("udp");

  test::AccountClient onA, onB, racerA, racerB;
  ASSERT_TRUE(onA.Connect(portA) && onB.Connect(portB) && racerA.Connect(portA) && racerB.Connect(portB));
  ASSERT_EQ(onA.Register("n", "shared", "Pw-5512"), texts::kRegistered);
  // Server B never saw this registration itself, so its refusal must come from the shared
  // database.
  EXPECT_EQ(onB.Register("n", "shared", "other"), texts::kAccountExists);
  EXPECT_EQ(onB.Login("shared", "Pw-5512"), std::string("true:") + texts::kLoggedIn);
  EXPECT_EQ(onB.Download(), net::Bytes{});

  // The same new account asked of both servers at once: one wins, the other is told it exists.
  std::optional<std::string> first, second;
  // Register blocks until its reply is there, so one of the two calls needs a thread of its own to
  // overlap with the other.
  std::thread t([&] { first = racerA.Register("n", "raced", "x"); });
  second = racerB.Register("n", "raced", "y");
  t.join();
  ASSERT_TRUE(first && second);
  // Either server may win. Each sum counts how many replies match: one registered and one refused
  // give 1 + 0 here and 0 + 1 below, while two winners would give 2.
  EXPECT_EQ((*first == texts::kRegistered) + (*second == texts::kRegistered), 1) << *first << " / " << *second;
  EXPECT_EQ((*first == texts::kAccountExists) + (*second == texts::kAccountExists), 1);

  a.Signal(SIGTERM);
  b.Signal(SIGTERM);
  EXPECT_EQ(a.Wait(10s), 0);
  EXPECT_EQ(b.Wait(10s), 0);
}

}  // namespace
}  // namespace idle_server
