/*
 * Runs one paid strengthening attempt: the level gate and the gold check come first, then the
 * payment, then the roll, so a failed roll still costs the full price.
 */
#include "game/progression/arrow_qh_rules.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"

namespace game {
namespace {

IdleArrowData* Arrow(std::int32_t id) {
  if (id < 0 || id >= IdleConfig::ArrowTypesCount) return nullptr;
  return &IdleManager::GetInstance().GetArrowByIdx(id);
}

}  // namespace

bool ArrowQhRules::CanOpenQhTab(std::int32_t arrowId) {
  const IdleArrowData* arrow = Arrow(arrowId);
  if (arrow == nullptr || arrow->Lev < kQhTabLevel) {
    IdleManager::GetInstance().ShowMsg(kQhTabLocked, IdleColor::Red());
    return false;
  }
  return true;
}

std::int32_t ArrowQhRules::SuccessRate(std::int32_t qhLv) {
  // Levels 0 and 1 cannot fail, level 50 has 51 percent, and from level 100 on the chance stays at
  // 1. The 64-bit subtraction keeps extreme levels from overflowing.
  return static_cast<std::int32_t>(std::max<std::int64_t>(101 - static_cast<std::int64_t>(qhLv), 1));
}

QhOutcome ArrowQhRules::OnQhBtn(std::int32_t arrowId) {
  if (!CanOpenQhTab(arrowId)) return QhOutcome::Refused;
  // Not null here: CanOpenQhTab has already refused ids without an arrow.
  IdleArrowData& arrow = *Arrow(arrowId);
  IdleManager& manager = IdleManager::GetInstance();
  IdleResManager& wallet = IdleResManager::GetInstance();
  if (!wallet.HasEncough(IdleResType::Money, kQhPrice)) {
    manager.ShowMsg(kNoGold, IdleColor::Red());
    return QhOutcome::Refused;
  }
  wallet.SpendCostItem(IdleResType::Money, kQhPrice);
  const int r = engine::Random::Range(0, 100);
  if (r < SuccessRate(arrow.m_qhLv)) {
    arrow.UpQhLv();
    return QhOutcome::Raised;
  }
  manager.ShowMsg(kQhFailed, IdleColor::Red());
  return QhOutcome::Failed;
}

}  // namespace game
