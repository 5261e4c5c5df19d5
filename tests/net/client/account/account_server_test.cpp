// The account panel end to end: the real idle_server started on free loopback ports, the game's
// frames run headless, the panel driven by child path.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "account_panel_fixture.h"
#include "game/progression/idle_fw_manager.h"
#include "game/session/save_file.h"
#include "tests/game/core/manager_access.h"
#include "net/client/account/save_upload.h"
#include "tests/apps/idle_server/child_process.h"

namespace net::account {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// idle_server with its data in `dir`/data, the cheapest password hashing, every run's log kept.
class LocalServer {
 public:
  explicit LocalServer(fs::path dir) : dir_(std::move(dir)) {
    fs::create_directories(dataDir());
    std::ofstream(dir_ / "settings.json") << R"({"password_ops_limit": 1, "password_mem_limit": 8192})";
  }
  // Starts it on free ports (a restart gets new ones: a port reused at once could be taken by
  // another test's server meanwhile) and waits, at most 10 s, until it serves.
  bool Start() {
    const fs::path ready = dir_ / "ready";
    fs::remove(ready);
    logs_.push_back(dir_ / ("server" + std::to_string(logs_.size()) + ".log"));
    process_ = std::make_unique<idle_server::test::ChildProcess>(
        std::vector<std::string>{IDLE_SERVER_BIN, "--data-dir", dataDir().string(), "--bind", "127.0.0.1", "--port",
                                 "0", "--tcp-port", "0", "--clock-port", "0", "--ready-file", ready.string(),
                                 "--assets", IDLE_TEST_ASSETS_DIR, "--settings", (dir_ / "settings.json").string()},
        logs_.back().string());
    port_ = 0;
    for (int i = 0; i < 2000; ++i) {
      std::ifstream in(ready);
      std::string line;
      while (std::getline(in, line))
        if (line.rfind("udp=", 0) == 0) port_ = std::stoi(line.substr(4));
      if (port_ > 0 && in.eof()) return true;
      if (process_->Wait(5ms)) return false;
    }
    return false;
  }
  // SIGTERM, and its exit status (every record saved).
  std::optional<int> Stop() {
    process_->Signal(SIGTERM);
    const auto status = process_->Wait(10s);
    process_.reset();
    return status;
  }
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] fs::path dataDir() const { return dir_ / "a" / "b" / "data"; }
  // Every run's log, in order.
  [[nodiscard]] std::string Log() const {
    std::string all;
    for (const fs::path& p : logs_) all += ReadFile(p);
    return all;
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path dir_;
  std::vector<fs::path> logs_;
  std::unique_ptr<idle_server::test::ChildProcess> process_;
  int port_ = 0;
};

class AccountPanelWithServer : public testing::AccountPanelTest {
 protected:
  void SetUp() override {
    AccountPanelTest::SetUp();
    server_ = std::make_unique<LocalServer>(Dir() / "server");
    ASSERT_TRUE(server_->Start()) << server_->Log();
  }
  void TearDown() override {
    AccountPanelTest::TearDown();  // the game (and its client) first
    server_.reset();
  }

  // A new game connected to the server with the account panel open.
  void Play() {
    LoadWithServer(server_->Port());
    ASSERT_TRUE(Connect());
  }
  void Register(const std::string& account, const std::string& password, const std::string& name = "弓手") {
    Fill(account, password, name);
    ClearToasts();
    ASSERT_EQ(Press(LogicView::kRegisterPath), engine::ui::UiResult::Done);
    ASSERT_TRUE(AwaitToast("注册成功")) << server_->Log();
    ASSERT_TRUE(Shown(LogicView::kHasLogicPath));
  }
  void Login(const std::string& account, const std::string& password, const std::string& expected) {
    Fill(account, password);
    ClearToasts();
    ASSERT_EQ(Press(LogicView::kLoginPath), engine::ui::UiResult::Done);
    ASSERT_TRUE(AwaitToast(expected)) << server_->Log();
  }
  void Upload() {
    ClearToasts();
    ASSERT_EQ(Press(LogicView::kUploadPath), engine::ui::UiResult::Done);
    ASSERT_TRUE(AwaitToast("上传成功")) << server_->Log();
  }
  void Download(const std::string& lastToast) {
    ClearToasts();
    ASSERT_EQ(Press(LogicView::kDownloadPath), engine::ui::UiResult::Done);
    ASSERT_TRUE(AwaitToast(lastToast)) << server_->Log();
  }

  // The part of the game state the tests move: the stage and the first arrow's level.
  struct State {
    std::int32_t stage;
    std::int32_t level;
    bool operator==(const State&) const = default;
  };
  static State Now() { return {manager().GetGqId(), manager().GetArrowByIdx(0).Lev}; }
  static void Set(State s) {
    game::IdleManagerTestAccess::GqId(manager()) = s.stage;
    manager().GetArrowByIdx(0).Lev = s.level;
  }

  // No file under the server's data directory and no line of its log holds `password`.
  void ExpectNoTrace(const std::string& password) const {
    EXPECT_EQ(server_->Log().find(password), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(server_->dataDir()))
      if (entry.is_regular_file())
        EXPECT_EQ(LocalServer::ReadFile(entry.path()).find(password), std::string::npos) << entry.path();
  }

  std::unique_ptr<LocalServer> server_;
};

TEST_F(AccountPanelWithServer, DownloadBringsBackTheUploadedStateAndWritesTheLocalFile) {
  Play();
  Register("player1", "Secret-4711");
  Set({37, 40});
  Upload();

  Set({5, 2});
  ASSERT_TRUE(manager().SaveByBin());
  Download(LogicView::kSaveLoaded);
  EXPECT_EQ(ToastIndex(LogicView::kDownloadArrived), 0);
  EXPECT_EQ(ToastIndex(LogicView::kSaveDataArrived), 1);
  EXPECT_EQ(ToastIndex(LogicView::kSaveLoaded), 2);
  EXPECT_EQ(Now(), (State{37, 40}));

  LoadGame();  // the game starts again from the local file
  ClientManager::Instance()->client->SetCloseWaitTime(5);
  EXPECT_EQ(Now(), (State{37, 40}));
  ExpectNoTrace("Secret-4711");
}

TEST_F(AccountPanelWithServer, ARestartedServerKeepsTheAccountAndItsSave) {
  Play();
  Register("keeper", "Keep-9931");
  Set({61, 12});
  Upload();
  ASSERT_EQ(server_->Stop(), 0);
  ASSERT_TRUE(server_->Start()) << server_->Log();

  Play();
  Set({3, 1});
  Login("keeper", "Keep-9931", LogicView::kLoginSucceeded);
  EXPECT_TRUE(Shown(LogicView::kHasLogicPath));
  Download(LogicView::kSaveLoaded);
  EXPECT_EQ(Now(), (State{61, 12}));
  ExpectNoTrace("Keep-9931");
}

TEST_F(AccountPanelWithServer, ASaveTooLargeForOneDatagramTravelsBothWays) {
  Play();
  Register("hoarder", "Hoard-2718");
  auto& runes = game::IdleFwManager::GetInstance().GetAllFwData();
  game::IdleFwManager::GetInstance().AddFwQuality(game::FwQuality::D);
  ASSERT_EQ(runes.size(), 1u);
  runes.resize(3000, runes.front());  // 48 KB of runes: far past one datagram's call
  Set({44, 30});
  ASSERT_TRUE(manager().SaveByBin());
  ASSERT_FALSE(FitsOneDatagram("SaveData", {Value(*game::SaveFile::ReadAll(manager().GetPath()))}));
  Upload();

  runes.resize(1);
  Set({2, 1});
  Download(LogicView::kSaveLoaded);
  EXPECT_EQ(Now(), (State{44, 30}));
  EXPECT_EQ(runes.size(), 3000u);
}

TEST_F(AccountPanelWithServer, AWrongPasswordIsRefused) {
  Play();
  Register("guarded", "Right-5520");
  Play();
  Login("guarded", "Wrong-5520", LogicView::kLoginFailed);
  EXPECT_FALSE(view().m_isLogic);
  EXPECT_TRUE(Shown(LogicView::kWillLogicPath));
  EXPECT_FALSE(Toasted(LogicView::kLoginSucceeded));
  ExpectNoTrace("Right-5520");
  ExpectNoTrace("Wrong-5520");
}

TEST_F(AccountPanelWithServer, AnEmptyPasswordSendsNothing) {
  Play();
  Fill("silent", "");
  ClearToasts();
  ASSERT_EQ(Press(LogicView::kLoginPath), engine::ui::UiResult::Done);
  EXPECT_TRUE(Toasted(LogicView::kEmptyCredentials));
  ASSERT_EQ(Press(LogicView::kRegisterPath), engine::ui::UiResult::Done);
  // A call that went out would be answered within these frames; the server logs every answer.
  Frames(200);
  EXPECT_FALSE(Toasted(LogicView::kLoginFailed));
  EXPECT_EQ(server_->Log().find("silent"), std::string::npos) << server_->Log();
  for (const auto& entry : fs::recursive_directory_iterator(server_->dataDir()))
    if (entry.is_regular_file()) EXPECT_EQ(LocalServer::ReadFile(entry.path()).find("silent"), std::string::npos);
}

TEST_F(AccountPanelWithServer, AnAccountWithoutASaveDownloadsNothingAndNothingChanges) {
  Play();
  Register("fresh", "Fresh-1024");
  Set({22, 9});
  ASSERT_TRUE(manager().SaveByBin());
  const auto file = game::SaveFile::ReadAll(manager().GetPath());
  Download(LogicView::kNoSaveData);
  EXPECT_EQ(ToastIndex(LogicView::kDownloadArrived), 0);
  EXPECT_EQ(ToastIndex(LogicView::kNoSaveData), 1);
  EXPECT_EQ(Now(), (State{22, 9}));
  EXPECT_EQ(game::SaveFile::ReadAll(manager().GetPath()), file);
}

TEST_F(AccountPanelWithServer, APathLikeAccountNameStoresNothingOutsideTheDataDirectory) {
  auto filesOutsideData = [&] {
    std::set<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(Dir()))
      if (!entry.is_directory() && entry.path().string().rfind(server_->dataDir().string(), 0) != 0)
        found.insert(entry.path());
    return found;
  };
  Play();
  const std::set<fs::path> before = filesOutsideData();
  Fill("../../x", "Path-3141");
  ASSERT_EQ(Press(LogicView::kRegisterPath), engine::ui::UiResult::Done);
  ASSERT_TRUE(FramesUntil([] { return !manager().RecentMessages().empty(); }));
  if (view().m_isLogic) Upload();
  Frames(10);
  std::set<fs::path> after = filesOutsideData();
  after.erase(fs::path(manager().GetPath()));  // the game's own save (written by the upload)
  for (const fs::path& p : before) after.erase(p);
  EXPECT_TRUE(after.empty()) << after.begin()->string();
  EXPECT_FALSE(fs::exists(server_->dataDir() / ".." / ".." / "x"));
  ExpectNoTrace("Path-3141");
}

}  // namespace
}  // namespace net::account
