// A whole game server in this process, spoken to by the real network client over loopback.

#include "apps/idle_server/server_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "account_client.h"
#include "tests/fresh_test_dir.h"
#include "apps/idle_server/account_texts.h"
#include "apps/idle_server/file_account_store.h"
#include "apps/idle_server/password_hasher.h"
#include "apps/idle_server/save_validator.h"
#include "net/server/net_port.h"
#include "test_database.h"

namespace idle_server {
namespace {
namespace fs = std::filesystem;
using test::AccountClient;

// Every file under `dir`, as one string of bytes.
std::string AllBytesUnder(const fs::path& dir) {
  // Lets a test search all stored files for a text without knowing the store's file layout.
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

// The constructor fills settings_ and a test may change them until it calls StartServer, which
// builds the server from them. Files of the tests themselves go under root_, and the server's data
// under dir_ inside it.
class ServerAppTest : public testing::Test {
 protected:
  ServerAppTest() {
    root_ = idle_test::FreshTestDir("server_app");
    dir_ = root_ / "data";  // the server makes it
    // With 0 the system picks free ports; tests ask the running server for them through UdpPort
    // and TcpPort.
    settings_.port = 0;
    settings_.tcpPort = 0;
    settings_.clockPort = 0;
    settings_.bindAddress = "127.0.0.1";
    settings_.dataDir = dir_.string();
    settings_.assets = IDLE_TEST_ASSETS_DIR;
    // The minimum cost keeps the many registrations and logins quick.
    settings_.passwordOpsLimit = PasswordCost::Minimum().opsLimit;
    settings_.passwordMemLimit = PasswordCost::Minimum().memLimit;
  }
  ~ServerAppTest() override {
    // The server must be gone before its directory is removed.
    app_.reset();
    fs::remove_all(root_);
  }
  void StartServer() {
    // The new server is constructed before the assignment destroys the old one, so a test that
    // restarts calls Stop first.
    app_ = std::make_unique<ServerApp>(settings_);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }
  // A new game's save, as the game writes it (made once per test: it holds its time stamp).
  const net::Bytes& GoodSave() {
    // Kept because later comparisons need the very same bytes. The scratch folder lies beside the
    // data directory, so it adds nothing to what the tests look for there.
    if (goodSave_.empty()) goodSave_ = SaveValidator(IDLE_TEST_ASSETS_DIR, (root_ / "scratch").string()).NewGameSave();
    return goodSave_;
  }

  fs::path root_, dir_;
  net::Bytes goodSave_;
  ServerSettings settings_;
  std::unique_ptr<ServerApp> app_;
};

TEST_F(ServerAppTest, RegisterUploadThenLogInAndDownloadElsewhereAndAfterARestart) {
  StartServer();
  {
    AccountClient a;
    ASSERT_TRUE(a.Connect(app_->UdpPort()));
    // Even a good save is refused before the connection has an account. Registering is enough to
    // log it in, as the uploads below show.
    EXPECT_EQ(a.Upload(GoodSave()), texts::kLoginFirst);
    EXPECT_EQ(a.Download(), net::Bytes{});
    EXPECT_EQ(a.Register("弓手", "acc", "Pass-9931"), texts::kRegistered);
    EXPECT_EQ(a.Register("弓手", "acc", "Pass-9931"), texts::kAccountExists);
    EXPECT_EQ(a.Upload({1, 2, 3}), texts::kInvalidSave);
    EXPECT_EQ(a.Upload(GoodSave()), texts::kUploaded);
  }
  {
    AccountClient b;
    ASSERT_TRUE(b.Connect(app_->UdpPort()));
    EXPECT_EQ(b.Login("acc", "wrong"), std::string("false:") + texts::kWrongCredentials);
    // A failed login leaves the connection without an account, so there is nothing to download.
    EXPECT_EQ(b.Download(), net::Bytes{});
    EXPECT_EQ(b.Login("acc", "Pass-9931"), std::string("true:") + texts::kLoggedIn);
    EXPECT_EQ(b.Download(), GoodSave());
  }
  app_->Stop();
  // A new ServerApp on the same data directory: the account and its save can now only come from
  // disk.
  StartServer();
  AccountClient c;
  ASSERT_TRUE(c.Connect(app_->UdpPort()));
  EXPECT_EQ(c.Login("acc", "Pass-9931"), std::string("true:") + texts::kLoggedIn);
  EXPECT_EQ(c.Download(), GoodSave());
  app_->Stop();
  // Searched after Stop, over all files in the data directory: the password must not be stored as
  // plain text.
  EXPECT_EQ(AllBytesUnder(dir_).find("Pass-9931"), std::string::npos);
}

TEST_F(ServerAppTest, OneConnectionsCallsAreAnsweredInTheOrderSent) {
  StartServer();
  AccountClient a;
  ASSERT_TRUE(a.Connect(app_->UdpPort()));
  // No waiting between the calls: the upload still comes after the registration.
  a.client().Send("Register", {net::Value("n"), net::Value("quick"), net::Value("pw")});
  // Handled before the registration, this call would be answered with kLoginFirst instead of
  // kUploaded.
  a.client().Send(net::NetCmd::EntityRpc, "SaveData", {net::Value(GoodSave())});
  a.client().Send(net::NetCmd::EntityRpc, "LoadData", {});
  EXPECT_EQ(a.replies().NextText(), texts::kRegistered);
  EXPECT_EQ(a.replies().NextText(), texts::kUploaded);
  EXPECT_EQ(a.replies().NextDownload(), GoodSave());
}

TEST_F(ServerAppTest, TheSameCallsWorkOverTcp) {
  StartServer();
  AccountClient a(AccountClient::Transport::Tcp);
  ASSERT_TRUE(a.Connect(app_->TcpPort()));
  EXPECT_EQ(a.Register("n", "tcp", "pw"), texts::kRegistered);
  EXPECT_EQ(a.Upload(GoodSave()), texts::kUploaded);
  AccountClient b;  // and what went in over TCP comes out over UDP
  ASSERT_TRUE(b.Connect(app_->UdpPort()));
  EXPECT_EQ(b.Login("tcp", "pw"), std::string("true:") + texts::kLoggedIn);
  EXPECT_EQ(b.Download(), GoodSave());
}

TEST_F(ServerAppTest, TheMainServerSendsClientsToSubServersSharingTheAccounts) {
  settings_.main = true;
  // The search for a free port starts at 52000, and sub-servers are numbered upwards from the port
  // found, hence the lower bound checked below.
  settings_.subServerStartPort = net::server::NetPort::GetFirstAvailablePort(52000, 60000);
  StartServer();
  AccountClient a, b;
  const int sub = a.ConnectThroughMain(app_->UdpPort());
  ASSERT_GE(sub, settings_.subServerStartPort);
  EXPECT_EQ(a.Register("n", "spread", "pw"), texts::kRegistered);
  // The second client is sent to the same sub-server as the first.
  EXPECT_EQ(b.ConnectThroughMain(app_->UdpPort()), sub);
  EXPECT_EQ(b.Login("spread", "pw"), std::string("true:") + texts::kLoggedIn);
}

TEST_F(ServerAppTest, SaveDataArrivesByReliableTransferToo) {
  StartServer();
  AccountClient a;
  ASSERT_TRUE(a.Connect(app_->UdpPort()));
  ASSERT_EQ(a.Register("n", "acc", "pw"), texts::kRegistered);
  EXPECT_EQ(a.UploadReliably(GoodSave()), texts::kUploaded);
  // 200000 bytes arrive whole but are no game save. The refusal must leave the stored save
  // untouched, which the download below confirms.
  EXPECT_EQ(a.UploadReliably(net::Bytes(200000, 7)), texts::kInvalidSave);
  EXPECT_EQ(a.Download(), GoodSave());
}

TEST_F(ServerAppTest, ADownloadTooLargeForOneDatagramComesByReliableTransfer) {
  // More than the roughly 64 KB a UDP datagram can carry. The bytes are no valid save, so an
  // upload would be refused; the record is written straight into the store instead.
  const net::Bytes big(100000, 0x5A);
  {
    // The block closes this store before the server opens the same directory.
    FileAccountStore store(dir_, [](const std::string&) {});
    AccountRecord record;
    record.playerID = "big";
    record.passwordHash = PasswordHasher(PasswordCost::Minimum()).Hash("pw");
    record.saveData = big;
    ASSERT_TRUE(store.Create(record));
  }
  StartServer();
  AccountClient a;
  ASSERT_TRUE(a.Connect(app_->UdpPort()));
  ASSERT_EQ(a.Login("big", "pw"), std::string("true:") + texts::kLoggedIn);
  EXPECT_EQ(a.Download(), big);
}

TEST_F(ServerAppTest, HostileAccountNamesStoreNothingOutsideTheDataDirectory) {
  fs::create_directories(dir_);
  const fs::path outside = root_ / "x";  // where "../../x" would lead from Data/
  StartServer();
  AccountClient a;
  ASSERT_TRUE(a.Connect(app_->UdpPort()));
  // Such names are accepted like others; what matters is where their files end up.
  EXPECT_EQ(a.Register("n", "../../x", "pw"), texts::kRegistered);
  EXPECT_EQ(a.Register("n", "../x", "pw"), texts::kRegistered);
  EXPECT_FALSE(fs::exists(outside));
  // canonical resolves links and dots, so real locations are compared; rfind at position 0 yields
  // 0 only when the path begins with the data directory.
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(fs::canonical(e.path()).string().rfind(fs::canonical(dir_).string(), 0), 0u) << e.path();
}

TEST_F(ServerAppTest, OnPostgresADatabaseRestartUnderAConnectedClientIsBusyThenServes) {
  IDLE_REQUIRE_DATABASE();
  test::TestDatabase db;
  settings_.store = "postgres";
  settings_.db = db.Url();
  StartServer();
  AccountClient a;
  ASSERT_TRUE(a.Connect(app_->UdpPort()));
  ASSERT_EQ(a.Register("n", "acc", "pw"), texts::kRegistered);

  ASSERT_TRUE(test::TestDatabase::StopServer());
  // The right password during an outage must be answered as busy, not as wrong credentials.
  EXPECT_EQ(a.Login("acc", "pw"), std::string("false:") + texts::kBusy);
  EXPECT_EQ(a.Upload(GoodSave()), texts::kBusy);
  // A download carries no text, so here the outage shows as empty bytes.
  EXPECT_EQ(a.Download(), net::Bytes{});
  ASSERT_TRUE(test::TestDatabase::StartServer());

  // The same connection, without anything done on the server: it finds the database again
  // (trying once a second).
  std::optional<std::string> login;
  for (int i = 0; i < 50; ++i) {
    login = a.Login("acc", "pw");
    // Only busy is worth another try. Other answers end the loop and are judged below.
    if (login != std::string("false:") + texts::kBusy) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(login, std::string("true:") + texts::kLoggedIn);
  // Uploading and downloading work again on the connection that lived through the outage.
  EXPECT_EQ(a.Upload(GoodSave()), texts::kUploaded);
  EXPECT_EQ(a.Download(), GoodSave());
}

}  // namespace
}  // namespace idle_server
