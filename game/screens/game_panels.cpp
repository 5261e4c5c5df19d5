// The game's panels and their places in the main screen's menu. A new panel adds one line.

#include "game/screens/arrow/arrow_view.h"
#include "game/screens/panel_registry.h"
#include "game/screens/pet/pet_ui.h"
#include "game/screens/pet/pet_view.h"
#include "game/screens/screen_panel.h"
#include "game/screens/cj_view.h"
#include "game/screens/daily_ui.h"
#include "game/screens/gq_view.h"
#include "game/screens/offline_view.h"
#include "game/screens/shop_view.h"
#include "game/screens/weapon_view.h"

namespace game::screens {
namespace {

template <class T>
PanelEntry Entry(const char* name, const char* label, const char* icon, int place, bool closable = true) {
  return {name, label, icon, place, [label, closable] {
            return static_cast<ScreenPanel*>(ScreenPanel::Create<T>(T::kLayoutPath, label, closable));
          }};
}

}  // namespace

void RegisterGamePanels() {
  PanelRegistry::Add(Entry<ArrowView>("arrows", "箭矢", "Icon/menu_arrows", 0));
  PanelRegistry::Add(Entry<PetView>("pets", "宠物", "Icon/menu_pets", 1));
  PanelRegistry::Add(Entry<WeaponView>("weapons", "神器", "Icon/menu_weapons", 2));
  PanelRegistry::Add(Entry<ShopView>("shop", "商店", "Icon/menu_shop", 3));
  PanelRegistry::Add(Entry<CjView>("achievements", "成就", "Icon/menu_achievements", 4));
  PanelRegistry::Add(Entry<DailyUI>("daily", "每日", "Icon/menu_daily", 5));
  PanelRegistry::Add(Entry<GqView>("challenges", "副本", "Icon/menu_challenges", 6));
  PanelRegistry::Add(Entry<PetUI>("roster", "图鉴", "Icon/menu_roster", 7));
  // Opened by the save loader after time away, not from the menu; modal, its claims close it.
  PanelRegistry::Add(Entry<OfflineView>("offline", "离线奖励", "", PanelEntry::kNoPlace, false));
}

}  // namespace game::screens
