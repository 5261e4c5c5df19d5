#pragma once
// The account panel among the main screen's panels: "account" (menu button "账号", after the
// roster), opened from its menu button or with `idle_archer --panel account`. Building the
// panel also puts a ClientManager into the scene: the first one stays for the whole run and the
// ones of later scene loads destroy themselves. Main thread.

#include "net/client/account/client_manager.h"

namespace net::account {

inline constexpr const char* kAccountPanelName = "account";
inline constexpr const char* kAccountPanelLabel = "账号";
inline constexpr const char* kAccountPanelIcon = "Icon/menu_account";
inline constexpr int kAccountPanelPlace = 8;

// Adds the panel to game::screens::PanelRegistry (idempotent); its client connects to `server`.
void RegisterAccountPanel(ServerAddress server = {});

}  // namespace net::account
