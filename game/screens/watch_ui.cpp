/*
 * Shows the state of the diamond ad, rewritten each frame from the wallet, and runs the
 * store-review button, whose reward is governed by ReviewRules.
 */
#include "game/screens/watch_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/system_browser.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/cj_rules.h"

namespace game::screens {

void WatchUI::Awake() {
  Bind(kAdPath, [] { IdleResManager::GetInstance().WatchDiamonds(); });
  Bind(kStarPath, [this] { OpenStorePage(); });
  const bool taken = !ReviewRules::CanTake();
  // Both conditions must hold: at stage 99, or with the reward taken, the button is hidden.
  SetShown(kStarPath, !taken && IdleManager::GetInstance().GetGqId() >= kReviewStage);
}

void WatchUI::Update() {
  const IdleResManager::Holdings& wallet = IdleResManager::GetInstance().Held();
  SetText(kCurAwardPath, std::to_string(wallet.m_watchVideoNum) + "/10");
  SetText(kCurNumPath, "X" + std::to_string(wallet.m_curDiamonds));
  // Fractions are cut off, so 12.7 seconds show as 12; at zero or below the text is empty.
  SetText(kTimerPath, wallet.m_watchTimer > 0.0f ? "广告CD:" + std::to_string(TruncToInt32(wallet.m_watchTimer)) + "S"
                                                 : std::string());
}

void WatchUI::OpenStorePage() {
  // Asked again at the press, so a repeated call neither opens the page nor takes the reward
  // twice.
  if (!ReviewRules::CanTake()) return;
  engine::ui::SystemBrowser::OpenUrl(m_storeUrl);
  ReviewRules::Take();
  SetShown(kStarPath, false);
}

}  // namespace game::screens
