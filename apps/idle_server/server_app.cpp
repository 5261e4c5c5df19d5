/*
 * Builds the server from its settings, binds the ports and takes it all down again. Start
 * assembles a local Parts and moves it into parts_ after the last port is bound, so an early
 * return drops what was built so far. The transports are plain servers: accounts and procedures
 * are published through SetServerContext before they start. Stop works the other way round, from
 * the clock to the context, and the port getters answer 0 while parts_ is empty.
 */
#include "apps/idle_server/server_app.h"

#include <cstdlib>
#include <string_view>

#include "apps/idle_server/account_procedures.h"
#include "apps/idle_server/account_service.h"
#include "apps/idle_server/clock_endpoint.h"
#include "apps/idle_server/file_account_store.h"
#include "apps/idle_server/idle_servers.h"
#include "apps/idle_server/password_hasher.h"
#include "apps/idle_server/postgres_account_store.h"
#include "apps/idle_server/save_validator.h"
#include "net/server/store_files.h"
#include "net/share/ndebug.h"

namespace idle_server {

// Member order matters: destruction runs from the bottom up, so the transports and the clock go
// before the procedures, and the account service goes before the store, hasher and validator it
// was given by reference or pointer.
struct ServerApp::Parts {
  std::unique_ptr<AccountStore> store;
  std::unique_ptr<PasswordHasher> hasher;
  std::unique_ptr<SaveValidator> validator;
  std::unique_ptr<AccountService> accounts;
  std::shared_ptr<AccountProcedures> procedures;
  ClockEndpoint clock;
  std::unique_ptr<IdleUdpServer> udp;    // without --main
  std::unique_ptr<IdleMainServer> main;  // with --main
  std::unique_ptr<IdleTcpServer> tcp;

  // Answers in progress go out before the servers they answer through close.
  ~Parts() {
    // The pointer is null when Start fails before making the procedures. After ServerApp::Stop
    // this is a second call to their Stop, so that method has to accept being called twice.
    if (procedures) procedures->Stop();
  }
};

ServerApp::ServerApp(ServerSettings settings) : settings_(std::move(settings)) {}

ServerApp::~ServerApp() { Stop(); }

namespace {

// The two limits are independent: an ops limit of 4 with a memory limit of 0 changes the ops limit
// and keeps the interactive memory limit.
PasswordCost CostOf(const ServerSettings& s) {
  PasswordCost cost = PasswordCost::Interactive();
  if (s.passwordOpsLimit != 0) cost.opsLimit = s.passwordOpsLimit;
  if (s.passwordMemLimit != 0) cost.memLimit = s.passwordMemLimit;
  return cost;
}

// "cannot start <what> on <where>: <reason> (...); choose another port with <option>"
std::string BindFailure(const std::string& what, const std::string& whereAndReason, int port, const char* option) {
  // With "the clock", "TCP port 80: Permission denied", 80 and "--clock-port" this gives "cannot
  // start the clock on TCP port 80: Permission denied (ports below 1024 need privileges); choose
  // another port with --clock-port".
  std::string line = "cannot start " + what + " on " + whereAndReason;
  // The first letter is left out so that both "Permission" and "permission" match.
  const bool refused = whereAndReason.find("ermission") != std::string::npos;  // EACCES
  if (refused && port > 0 && port < 1024) line += " (ports below 1024 need privileges)";
  return line + "; choose another port with " + option;
}

}  // namespace

bool ServerApp::Start(std::string& error) {
  auto parts = std::make_unique<Parts>();
  // Needed with PostgreSQL too, because the save validator gets a folder below it. getenv may
  // return null, which the function takes as unset.
  const std::string dataDir = ResolveServerDataDir(settings_, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  try {
    // Made before the store, so a bad cost is reported before a database or account folder is
    // opened.
    parts->hasher = std::make_unique<PasswordHasher>(CostOf(settings_));
  } catch (const std::exception& e) {
    error = std::string("bad password hash cost: ") + e.what() +
            "; fix password_ops_limit / password_mem_limit in the settings";
    return false;
  }
  // Any value other than "postgres" ends up with the file store.
  if (settings_.store == "postgres") {
    if (settings_.db.empty()) {
      error = "--store postgres needs the database URL: --db postgresql://...";
      return false;
    }
    try {
      parts->store = std::make_unique<PostgresAccountStore>(settings_.db);
    } catch (const std::exception& e) {
      // The URL may hold a password: it is not repeated here.
      error = std::string("cannot open the account store in the database: ") + e.what() + "; check --db";
      return false;
    }
  } else {
    try {
      parts->store = std::make_unique<FileAccountStore>(
          dataDir, [](const std::string& text) { net::NDebug::LogWarning("账号文件无法读取: " + text); });
    } catch (const std::exception& e) {
      error =
          "cannot open the account store in " + dataDir + ": " + e.what() + "; choose another folder with --data-dir";
      return false;
    }
  }
  // dataDir ends in '/', so "save_check" can be appended directly: "/srv/idle/" becomes
  // "/srv/idle/save_check".
  parts->validator = std::make_unique<SaveValidator>(
      settings_.assets.empty() ? std::string(IDLE_SERVER_ASSETS_DIR) : settings_.assets, dataDir + "save_check");
  // The service gets references into Parts and a raw validator pointer. They stay valid when parts
  // moves into parts_, since that moves the owning pointer and not the objects.
  parts->accounts = std::make_unique<AccountService>(AccountService::Collaborators{
      .store = *parts->store,
      .hasher = *parts->hasher,
      .isValidSave = [v = parts->validator.get()](const std::vector<std::uint8_t>& b) { return v->IsValid(b); },
      .log = [](const std::string& line) { net::NDebug::Log(line); },
  });

  parts->procedures = std::make_shared<AccountProcedures>(*parts->accounts);

  // Set before a port is bound, because a client may connect as soon as one is.
  SetServerContext({parts->accounts.get(), parts->procedures});
  // A failed start leaves no context behind that points into the parts it drops.
  struct ClearContextOnFailure {
    bool started = false;
    ~ClearContextOnFailure() {
      // Runs on each early return below. Locals are destroyed in reverse order, so the context is
      // emptied before parts is dropped.
      if (!started) SetServerContext({});
    }
  } contextGuard;
  try {
    // One of main and udp is created, not both; UdpPort and Stop rely on telling them apart by
    // null.
    if (settings_.main) {
      parts->main = std::make_unique<IdleMainServer>();
      // The start port and the callback are in place before Start, so no sub-server can appear
      // without them.
      parts->main->StartPort = settings_.subServerStartPort;
      parts->main->OnCreateServer.Subscribe(
          [](IdleUdpServer* sub) { net::NDebug::Log("子服务器: UDP " + std::to_string(sub->Port.load())); });
      parts->main->Start(settings_.port);
    } else {
      parts->udp = std::make_unique<IdleUdpServer>();
      parts->udp->Start(settings_.port);
    }
  } catch (const std::exception& e) {
    error = BindFailure("the game protocol", e.what(), settings_.port, "--port");
    return false;
  }
  try {
    parts->tcp = std::make_unique<IdleTcpServer>();
    parts->tcp->Start(settings_.tcpPort);
  } catch (const std::exception& e) {
    error = BindFailure("the game protocol", e.what(), settings_.tcpPort, "--tcp-port");
    return false;
  }

  std::string reason;
  // The clock reports failure by its return value and a reason, not by an exception, so the place
  // is put in front of the reason here.
  if (!parts->clock.Start(settings_.bindAddress, settings_.clockPort, reason)) {
    error = BindFailure("the clock", "TCP port " + std::to_string(settings_.clockPort) + ": " + reason,
                        settings_.clockPort, "--clock-port");
    return false;
  }
  net::NDebug::Log("时钟服务: http://" + settings_.bindAddress + ":" + std::to_string(parts->clock.Port()) + "/");
  // Has to come before the last log line, as UdpPort and TcpPort read parts_ and would still
  // report 0.
  parts_ = std::move(parts);
  contextGuard.started = true;
  net::NDebug::Log("游戏服务: UDP " + std::to_string(UdpPort()) + (settings_.main ? " (主服务器)" : "") + ", TCP " +
                   std::to_string(TcpPort()));
  return true;
}

void ServerApp::Stop() {
  // Makes a repeated call harmless, such as the destructor's after an explicit Stop.
  if (!parts_) return;
  parts_->clock.Stop();
  parts_->procedures->Stop();  // logins in progress are answered while the servers still run
  if (parts_->main) parts_->main->Close();
  if (parts_->udp) parts_->udp->Close();
  if (parts_->tcp) parts_->tcp->Close();
  parts_.reset();
  SetServerContext({});  // the store's writes are all done: each call waited for its own
}

int ServerApp::ClockPort() const { return parts_ ? parts_->clock.Port() : 0; }
int ServerApp::UdpPort() const {
  if (!parts_) return 0;
  // With sub-servers this is the main server's port, the one clients are given first.
  if (parts_->main) return parts_->main->Port.load();
  return parts_->udp ? parts_->udp->Port.load() : 0;
}
int ServerApp::TcpPort() const { return parts_ && parts_->tcp ? parts_->tcp->Port.load() : 0; }

}  // namespace idle_server

namespace idle_server {

bool WriteReadyFile(const std::string& path, const ServerApp& app) {
  const std::string text = "udp=" + std::to_string(app.UdpPort()) + "\ntcp=" + std::to_string(app.TcpPort()) +
                           "\nclock=" + std::to_string(app.ClockPort()) + "\n";
  try {
    // The span only views the bytes of text, which outlives the call.
    net::server::store_files::ReplaceFile(path,
                                          std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace idle_server
