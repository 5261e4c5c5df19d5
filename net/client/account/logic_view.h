#pragma once
// LogicView: the account panel. Before login it shows m_willlogicGm (account, password and
// nickname fields with the login and register buttons), after it m_haslogicGm (upload and
// download of the save file). Its first opening connects the game's client (unless isRequest);
// the calls go out and the replies come back through its network half (LogicRpcs), and every
// reply shows a red toast. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/screens/screen_panel.h"
#include "net/share/value.h"

namespace net::account {

class LogicRpcs;

class LogicView : public engine::Behaviour<LogicView, game::screens::ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/logic_view";
  // Paths in the layout.
  static constexpr const char* kWillLogicPath = "m_willlogicGm";
  static constexpr const char* kHasLogicPath = "m_haslogicGm";
  static constexpr const char* kAccountPath = "m_willlogicGm/m_acc";
  static constexpr const char* kPasswordPath = "m_willlogicGm/m_pss";
  static constexpr const char* kNamePath = "m_willlogicGm/m_name";
  static constexpr const char* kLoginPath = "m_willlogicGm/登录";
  static constexpr const char* kRegisterPath = "m_willlogicGm/注册";
  static constexpr const char* kUploadPath = "m_haslogicGm/上传存档";
  static constexpr const char* kDownloadPath = "m_haslogicGm/下载存档";
  // Toasts.
  static constexpr const char* kEmptyCredentials = "账号密码不能为空";
  static constexpr const char* kLoginSucceeded = "登陆成功！";
  static constexpr const char* kLoginFailed = "登录失败！";
  static constexpr const char* kDownloadArrived = "取到存档内容了";
  static constexpr const char* kNoSaveData = "没有存档数据";
  static constexpr const char* kSaveDataArrived = "真的取到存档内容了";
  static constexpr const char* kSaveLoaded = "存档加载成功了";
  // The server's register reply that logs the connection in.
  static constexpr const char* kRegistered = "注册成功";

  LogicView() = default;
  // A copy gets a network half of its own when it wakes.
  LogicView(const LogicView& other);

  void Awake() override;
  void OnDestroy() override;

  // The buttons.
  void OnClickLogic();
  void OnClickRegister();
  void ClickSaveToServer();
  void LoadForServer();

  // The replies (from LogicRpcs).
  void LoginCallback(bool result, const std::string& info);
  void RegisterCallback(const std::string& info);
  void SaveCallback(const std::string& info);
  void LoadDataCallBack(const Bytes& bytes);
  // Applies a downloaded save and writes it to the local file; stops at an empty or unreadable one.
  void ConvertResponseToObject(const Bytes& bytes);

  // Shows m_willlogicGm exactly when logged out and m_haslogicGm exactly when logged in.
  void RefreshLogicView();

  // The network half (sends and the registered replies).
  [[nodiscard]] LogicRpcs& Net() const { return *m_net; }

  bool isRequest = false;  // opening the panel does not connect
  engine::Ref<engine::GameObject> m_willlogicGm;
  engine::Ref<engine::GameObject> m_haslogicGm;
  bool m_isLogic = false;
  engine::Ref<engine::ui::InputField> m_acc;
  engine::Ref<engine::ui::InputField> m_pss;
  engine::Ref<engine::ui::InputField> m_name;

 protected:
  // The first opening is the panel's start.
  void OnShow() override;

 private:
  [[nodiscard]] static std::string TextOf(const engine::Ref<engine::ui::InputField>& field);
  static void Toast(const std::string& text);

  bool m_started = false;
  std::shared_ptr<LogicRpcs> m_net;
};

}  // namespace net::account
