/*
 * Marks which daily gifts are claimed and which day is current, and binds the two claim buttons.
 * Both buttons hand the claim to DailyRules and then redraw the marks from IdleCjManager, so no
 * claim state is held here.
 */
#include "game/screens/daily_ui.h"

#include "engine/core/game_object.h"
#include "game/progression/cj_rules.h"
#include "game/progression/idle_cj_manager.h"

namespace game::screens {

void DailyUI::Awake() {
  Bind(kClaimPath, [this] {
    DailyRules::GetReward();
    RfreshUI();
  });
  Bind(kDoublePath, [this] {
    DailyRules::GetDoubleDailyReward();
    RfreshUI();
  });
  RfreshUI();
}

engine::GameObject* DailyUI::Day(int day) const {
  engine::GameObject* root = Child(kRootPath);
  // The sign is tested before the cast, since a negative day would become a huge unsigned index.
  if (root == nullptr || day < 0 || static_cast<std::size_t>(day) >= root->transform().childCount()) return nullptr;
  return &root->transform().GetChild(static_cast<std::size_t>(day))->gameObject();
}

void DailyUI::RfreshUI() {
  const IdleCjManager& cj = IdleCjManager::GetInstance();
  for (int day = 0; day < IdleCjManager::kDailyDays; ++day) {
    engine::GameObject* widget = Day(day);
    // A layout with fewer day widgets is tolerated: the missing days are skipped.
    if (widget == nullptr) continue;
    SetShown(*widget, "hasGm", cj.IsGetDayily(day));
    SetShown(*widget, "当前", cj.GetDailyNum() == day);
  }
}

}  // namespace game::screens
