/*
 * Stores the server address and registers a factory that builds a client manager and then the
 * login view.
 */
#include "net/client/account/account_panel.h"

#include <utility>

#include "game/screens/panel_registry.h"
#include "game/screens/screen_panel.h"
#include "net/client/account/logic_view.h"

namespace net::account {

void RegisterAccountPanel(ServerAddress server) {
  ClientManager::SetServerAddress(std::move(server));
  game::screens::PanelRegistry::Add(
      {kAccountPanelName, kAccountPanelLabel, kAccountPanelIcon, kAccountPanelPlace, [] {
         // Made before the view, whose first opening looks up the manager and uses its client.
         ClientManager::Create();
         return static_cast<game::screens::ScreenPanel*>(
             game::screens::ScreenPanel::Create<LogicView>(LogicView::kLayoutPath, kAccountPanelLabel));
       }});
}

}  // namespace net::account
