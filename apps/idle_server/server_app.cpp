#include "apps/idle_server/server_app.h"

#include <cstdlib>

#include "apps/idle_server/account_service.h"
#include "apps/idle_server/clock_endpoint.h"
#include "apps/idle_server/file_account_store.h"
#include "apps/idle_server/password_hasher.h"
#include "apps/idle_server/save_validator.h"
#include "net/share/ndebug.h"

namespace idle_server {

struct ServerApp::Parts {
  std::unique_ptr<AccountStore> store;
  std::unique_ptr<PasswordHasher> hasher;
  std::unique_ptr<SaveValidator> validator;
  std::unique_ptr<AccountService> accounts;
  ClockEndpoint clock;
};

ServerApp::ServerApp(ServerSettings settings) : settings_(std::move(settings)) {}

ServerApp::~ServerApp() { Stop(); }

namespace {

PasswordCost CostOf(const ServerSettings& s) {
  PasswordCost cost = PasswordCost::Interactive();
  if (s.passwordOpsLimit != 0) cost.opsLimit = s.passwordOpsLimit;
  if (s.passwordMemLimit != 0) cost.memLimit = s.passwordMemLimit;
  return cost;
}

std::string BindFailure(const char* what, int port, const std::string& reason, const char* option) {
  std::string line = std::string("cannot bind ") + what + " port " + std::to_string(port) + ": " +
                     reason;
  if (port < 1024) line += " (ports below 1024 need privileges)";
  return line + "; choose another port with " + option;
}

}  // namespace

bool ServerApp::Start(std::string& error) {
  auto parts = std::make_unique<Parts>();
  const std::string dataDir = ResolveServerDataDir(settings_, std::getenv("XDG_DATA_HOME"),
                                                   std::getenv("HOME"));
  try {
    parts->hasher = std::make_unique<PasswordHasher>(CostOf(settings_));
    if (settings_.store != "file") {
      error = "store \"" + settings_.store + "\" is not available in this build; use --store file";
      return false;
    }
    parts->store = std::make_unique<FileAccountStore>(
        dataDir, [](const std::string& text) { net::NDebug::LogWarning("账号文件无法读取: " + text); });
  } catch (const std::exception& e) {
    error = std::string("cannot open the account store in ") + dataDir + ": " + e.what() +
            "; choose another folder with --data-dir";
    return false;
  }
  parts->validator = std::make_unique<SaveValidator>(
      settings_.assets.empty() ? std::string(IDLE_SERVER_ASSETS_DIR) : settings_.assets);
  parts->accounts = std::make_unique<AccountService>(AccountService::Collaborators{
      .store = *parts->store,
      .hasher = *parts->hasher,
      .isValidSave = [v = parts->validator.get()](const std::vector<std::uint8_t>& b) { return v->IsValid(b); },
      .log = [](const std::string& line) { net::NDebug::Log(line); },
  });

  std::string reason;
  if (!parts->clock.Start(settings_.bindAddress, settings_.clockPort, reason)) {
    error = BindFailure("the clock's TCP", settings_.clockPort, reason, "--clock-port");
    return false;
  }
  net::NDebug::Log("时钟服务: http://" + settings_.bindAddress + ":" + std::to_string(parts->clock.Port()) + "/");
  parts_ = std::move(parts);
  return true;
}

void ServerApp::Stop() {
  if (!parts_) return;
  parts_->clock.Stop();
  parts_.reset();  // the store finishes its file work as it goes
}

int ServerApp::ClockPort() const { return parts_ ? parts_->clock.Port() : 0; }

}  // namespace idle_server
