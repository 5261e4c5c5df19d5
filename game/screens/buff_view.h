#pragma once
// BuffView: under each of the three ad boosts, how long the next one lasts:
// "当前持续时间:" + (20 + the boost's purchase count) + "分钟". Main thread.

#include "engine/core/component.h"
#include "game/screens/screen_view.h"

namespace game::screens {

class BuffView : public engine::Behaviour<BuffView, ScreenView> {
 public:
  static constexpr const char* kSpeedPath = "抽屉/增益/攻速/时长";   // m_Speedtext
  static constexpr const char* kDamagePath = "抽屉/增益/伤害/时长";  // m_Damagetext
  static constexpr const char* kMoneyPath = "抽屉/增益/金币/时长";   // m_Moneytext
  static constexpr int kBaseMinutes = 20;

  void Update() override;
};

}  // namespace game::screens
