#pragma once
// The arrow screen's strengthening tab as rules: a gold-paid gamble that raises an arrow's
// strengthening level m_qhLv. Red toasts through IdleManager::ShowMsg. Main thread.

#include <cstdint>

namespace game {

enum class QhOutcome : std::int32_t { Refused = 0, Failed = 1, Raised = 2 };

class ArrowQhRules {
 public:
  static constexpr std::int32_t kQhTabLevel = 130;
  static constexpr std::int32_t kQhPrice = 8000000;
  static constexpr const char* kQhTabLocked = "箭矢等级达到130级解锁强化！";
  static constexpr const char* kNoGold = "金币不足！";
  static constexpr const char* kQhFailed = "强化失败！";

  // The strengthening tab opens for an arrow at level 130 or more; otherwise kQhTabLocked.
  static bool CanOpenQhTab(std::int32_t arrowId);
  // Success chance in percent: max(101 - qhLv, 1).
  [[nodiscard]] static std::int32_t SuccessRate(std::int32_t qhLv);
  // OnQhBtn for arrow `arrowId`: refused with kQhTabLocked below level 130 (the tab is closed
  // then) and kNoGold below 8,000,000 gold; otherwise the gold is spent and r in [0, 100) is
  // drawn: below the success rate the level rises (Raised), else kQhFailed (Failed).
  static QhOutcome OnQhBtn(std::int32_t arrowId);
};

}  // namespace game
