/*
 * Drives login, registration and save transfer from the account panel. Awake creates the network
 * half and binds the buttons; the first OnShow registers that half with the manager's client and
 * normally connects. The button handlers only send calls, and the outcome arrives later in the
 * matching callback. Login and register replies set m_isLogic, which RefreshLogicView turns into
 * the visible half.
 */
#include "net/client/account/logic_view.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "game/core/idle_manager.h"
#include "net/client/account/client_manager.h"
#include "net/client/account/logic_rpcs.h"
#include "net/client/account/save_upload.h"

namespace net::account {

// Only isRequest is carried over, so the copy starts logged out and goes through its own Awake and
// first opening.
LogicView::LogicView(const LogicView& other) : Behaviour(other), isRequest(other.isRequest) {}

void LogicView::Awake() {
  m_net = LogicRpcs::Create(this);
  m_willlogicGm = Child(kWillLogicPath);
  m_haslogicGm = Child(kHasLogicPath);
  m_acc = Widget<engine::ui::InputField>(kAccountPath);
  m_pss = Widget<engine::ui::InputField>(kPasswordPath);
  m_name = Widget<engine::ui::InputField>(kNamePath);
  Bind(kLoginPath, [this] { OnClickLogic(); });
  Bind(kRegisterPath, [this] { OnClickRegister(); });
  Bind(kUploadPath, [this] { ClickSaveToServer(); });
  Bind(kDownloadPath, [this] { LoadForServer(); });
  RefreshLogicView();
}

void LogicView::OnDestroy() {
  // The client's registry can share the network half beyond the panel's life, so its raw pointer
  // back is disabled here. It is null when Awake never ran.
  if (m_net) m_net->Detach();
}

void LogicView::OnShow() {
  if (m_started) return;
  // Set before the manager is looked up, so registration and connection are attempted at the first
  // opening only.
  m_started = true;
  ClientManager* manager = ClientManager::Instance();
  if (manager == nullptr || !manager->client) {
    engine::Debug::LogError("LogicView: no ClientManager in the scene");
  } else {
    // Registered before any call leaves, so no reply can beat the registration that the
    // network half makes once connected (that one then finds the panel there already).
    manager->client->AddRpcHandle(m_net);
    if (!isRequest) manager->RequestLogic();
  }
  RefreshLogicView();
}

void LogicView::RefreshLogicView() {
  if (m_willlogicGm) m_willlogicGm->SetActive(!m_isLogic);
  if (m_haslogicGm) m_haslogicGm->SetActive(m_isLogic);
}

void LogicView::OnClickLogic() {
  const std::string account = TextOf(m_acc);
  const std::string password = TextOf(m_pss);
  if (account.empty() || password.empty()) {
    Toast(kEmptyCredentials);
    return;
  }
  m_net->Send(NetCmd::CallRpc, "Login", {Value(account), Value(password)});
}

void LogicView::LoginCallback(bool result, const std::string& /*info*/) {
  if (!result) {
    Toast(kLoginFailed);
    return;
  }
  Toast(kLoginSucceeded);
  m_isLogic = true;
  RefreshLogicView();
}

void LogicView::OnClickRegister() {
  const std::string account = TextOf(m_acc);
  const std::string password = TextOf(m_pss);
  if (account.empty() || password.empty()) {
    Toast(kEmptyCredentials);
    return;
  }
  // The order is nickname, account, password; an empty nickname is sent as it is, since only the
  // other two are checked.
  m_net->Send(NetCmd::CallRpc, "Register", {Value(TextOf(m_name)), Value(account), Value(password)});
}

void LogicView::RegisterCallback(const std::string& info) {
  Toast(info);
  // Only a successful registration logs the connection in; a refusal keeps the login view.
  if (info != kRegistered) return;
  m_isLogic = true;
  RefreshLogicView();
}

void LogicView::ClickSaveToServer() {
  const auto bytes = game::IdleManager::GetInstance().SaveToServer();
  // Without bytes nothing is sent.
  if (!bytes) return;
  SendSaveData(*m_net, *bytes);
}

void LogicView::SaveCallback(const std::string& info) { Toast(info); }

void LogicView::LoadForServer() { m_net->Send(NetCmd::EntityRpc, "LoadData", {}); }

void LogicView::LoadDataCallBack(const Bytes& bytes) {
  // A save that loads shows three toasts in turn: kDownloadArrived, kSaveDataArrived, kSaveLoaded.
  // An empty reply shows kDownloadArrived and then kNoSaveData.
  Toast(kDownloadArrived);
  ConvertResponseToObject(bytes);
}

void LogicView::ConvertResponseToObject(const Bytes& bytes) {
  if (bytes.empty()) {
    Toast(kNoSaveData);
    return;
  }
  const Bytes copy = bytes;
  Toast(kSaveDataArrived);
  game::IdleManager& manager = game::IdleManager::GetInstance();
  if (!manager.LoadFronData(copy)) {
    engine::Debug::LogError("LogicView: the downloaded save does not load; the game is unchanged");
    return;
  }
  Toast(kSaveLoaded);
  // Runs only after a successful load, so an unreadable download never gets as far as the local
  // file.
  manager.SaveByBin();
}

// An unset or destroyed field reads as empty text, which the login and register handlers refuse
// for account and password.
std::string LogicView::TextOf(const engine::Ref<engine::ui::InputField>& field) {
  return field ? field->text() : std::string();
}

void LogicView::Toast(const std::string& text) {
  game::IdleManager::GetInstance().ShowMsg(text, engine::ui::Color::Red());
}

}  // namespace net::account
