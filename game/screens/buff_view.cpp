/*
 * Rewrites the three boost durations each frame from the purchase counts in the wallet.
 */
#include "game/screens/buff_view.h"

#include <string>

#include "game/core/idle_res_manager.h"

namespace game::screens {
namespace {

// The base minutes plus one minute per purchase: 3 purchases give 20 + 3 = 23.
std::string Duration(std::int32_t purchases) {
  return "当前持续时间:" + std::to_string(BuffView::kBaseMinutes + purchases) + "分钟";
}

}  // namespace

void BuffView::Update() {
  const IdleResManager& wallet = IdleResManager::GetInstance();
  SetText(kSpeedPath, Duration(wallet.Held().m_doubleSpeedNum));
  SetText(kDamagePath, Duration(wallet.Held().m_doubleDamageNum));
  SetText(kMoneyPath, Duration(wallet.Held().m_doubleMoneyNum));
}

}  // namespace game::screens
