// The game's executable as a player's shell sees it: one game per data folder, the signals
// that end it, settings it refuses.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game_process.h"

namespace idle_archer {
namespace {

namespace fs = std::filesystem;
using testing::GameProcess;

// Gives each test a folder named after the test and the process id, so parallel runs do not share
// a save. It is cleared before the test as well as after, since an aborted run may have left one
// with the same name.
class IdleArcherMain : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("idle_archer_main_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A headless game paced to real time on the test's data folder, until a signal ends it.
  [[nodiscard]] std::vector<std::string> Args(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--headless", "--offline-clock", "--sound", "false", "--data-dir", Data()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  [[nodiscard]] std::string Data() const { return (dir_ / "data").string(); }
  [[nodiscard]] fs::path LogFile(const char* name) const { return dir_ / name; }
  [[nodiscard]] fs::path Save() const { return dir_ / "data" / "zhuwenjian.dat"; }

  fs::path dir_;
};

// The account panel opened at start connects at once: its first probe reaches a loopback UDP
// socket at the address the options or the player's settings file name.
TEST_F(IdleArcherMain, TheAccountPanelAtStartConnectsToTheConfiguredServer) {
  // The whole run is repeated with a new socket, so each way of naming the server has to produce
  // its own probe.
  for (const bool bySettingsFile : {false, true}) {
    const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, which makes the system choose a free port; getsockname
    // then reads back which one it was.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // sin_port is in network byte order, so it is converted before being written as text: the
    // bytes 0x1F 0x90 become "8080".
    const std::string port = std::to_string(ntohs(address.sin_port));
    std::vector<std::string> more{"--frames", "120", "--panel", "account"};
    if (bySettingsFile) {
      // The temporary stream closes at the end of this statement, so the settings are on disk
      // before the game starts.
      std::ofstream(fs::path(Data()) / "settings.json")
          << R"({"server_host": "127.0.0.1", "server_port": )" << port << "}";
    } else {
      more.insert(more.end(), {"--server", "127.0.0.1", "--port", port});
    }
    GameProcess game(Args(more), LogFile("game.log"));
    EXPECT_EQ(game.ExitCode(), 0) << game.Log();
    char byte = 0;
    // ExitCode has waited for the game to end, so its datagram is already queued and a
    // non-blocking read is enough. One byte suffices as proof that something arrived.
    EXPECT_GT(::recv(sock, &byte, 1, MSG_DONTWAIT), 0) << (bySettingsFile ? "settings file" : "options");
    ::close(sock);
  }
}

TEST_F(IdleArcherMain, ASecondGameOnOneDataFolderSaysItIsInUseAndLeavesTheFirstAlone) {
  GameProcess first(Args(), LogFile("first.log"));
  ASSERT_TRUE(first.WaitForLog("初始化")) << first.Log();  // in the game scene, holding the folder
  // Started only after the first game has the folder; otherwise the two would race and either
  // could be refused.
  GameProcess second(Args({"--frames", "100"}), LogFile("second.log"));
  EXPECT_EQ(second.ExitCode(), 1);
  EXPECT_NE(second.Log().find("is in use by another game (process"), std::string::npos) << second.Log();
  // Checked before the signal, because the first game saves on its way out and the file would then
  // exist in either case.
  EXPECT_FALSE(fs::exists(Save()));  // the second one wrote nothing
  first.Signal(SIGTERM);
  // A process killed by the signal itself would give -1 here, so 0 shows that the game caught
  // SIGTERM and ended normally.
  EXPECT_EQ(first.ExitCode(), 0);
  EXPECT_TRUE(fs::exists(Save()));
}

TEST_F(IdleArcherMain, AClosedTerminalSavesLikeTerminate) {
  GameProcess game(Args(), LogFile("game.log"));
  ASSERT_TRUE(game.WaitForLog("初始化")) << game.Log();
  game.Signal(SIGHUP);
  EXPECT_EQ(game.ExitCode(), 0) << game.Log();
  EXPECT_TRUE(fs::exists(Save()));
}

TEST_F(IdleArcherMain, BrokenContentStopsTheGameWithEverySaveUntouched) {
  for (int i = 0; i < 2; ++i) {  // a save and its backup
    GameProcess run(Args({"--frames", "1500"}), LogFile("run.log"));
    ASSERT_EQ(run.ExitCode(), 0) << run.Log();
  }
  const auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string save = bytes(Save());
  const std::string backup = bytes(Save().string() + ".bak");
  // bytes() returns an empty string for a file it cannot open, so without this check two missing
  // backups would compare as equal below.
  ASSERT_FALSE(backup.empty());
  const struct {
    const char* file;
    const char* text;
    const char* named;
  } cases[] = {
      {"config/cfg_Level.csv", "id,hp,bosshp,bossnum\n1,10,20,1\n2,ten,20,1\n", "cfg_Level line 3 column 2"},
      {"catalogue/weapons.json", "{\"weapons\": [", "catalogue \"catalogue/weapons\": not valid JSON"},
  };
  for (const auto& c : cases) {
    const fs::path assets = dir_ / "assets";
    // A fresh copy for each case keeps the first case's damage out of the second, so just the
    // named file is broken.
    fs::remove_all(assets);
    fs::copy(IDLE_TEST_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / c.file, std::ios::trunc) << c.text;
    // Uses the same frame count as the runs that saved, so a game that carried on despite the
    // broken content would have had time to touch the saves.
    GameProcess game(Args({"--frames", "1500", "--assets", assets.string()}), LogFile("broken.log"));
    // Code 3 sets broken content apart from 1, a folder in use, and 2, a refused option, in the
    // other tests.
    EXPECT_EQ(game.ExitCode(), 3) << game.Log();
    EXPECT_NE(game.Log().find(c.named), std::string::npos) << game.Log();
    EXPECT_EQ(bytes(Save()), save) << c.file;
    EXPECT_EQ(bytes(Save().string() + ".bak"), backup) << c.file;
    EXPECT_FALSE(fs::exists(Save().string() + ".bad")) << c.file;
  }
}

TEST_F(IdleArcherMain, AClockUrlThatIsNoUrlIsAnError) {
  // The scheme is valid and the space inside the host is what spoils the URL, so a check of the
  // prefix alone would let it through.
  GameProcess game({"--headless", "--frames", "10", "--data-dir", Data(), "--clock-url", "https://exa mple.com/"},
                   LogFile("game.log"));
  EXPECT_EQ(game.ExitCode(), 2);
  EXPECT_NE(game.Log().find("is not a usable http(s) URL"), std::string::npos) << game.Log();
}

}  // namespace
}  // namespace idle_archer
