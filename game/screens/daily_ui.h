#pragma once
// DailyUI: the three-day gift. Each day's widget under m_root (days 0 to 2 in order) shows
// "hasGm" once that day's gift is claimed and "当前" on today's; the buttons claim today's gift
// or, after a rewarded ad, twice as much (DailyRules). Main thread.

#include "engine/core/component.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class DailyUI : public engine::Behaviour<DailyUI, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/daily_ui";
  static constexpr const char* kRootPath = "m_root";
  static constexpr const char* kClaimPath = "领取";
  static constexpr const char* kDoublePath = "双倍领取";

  void Awake() override;
  // An ad's reward arrives later: the marks follow every frame as well.
  void Update() override { RfreshUI(); }
  void RfreshUI();
  // The day widget of day `day` (0..2), or null.
  [[nodiscard]] engine::GameObject* Day(int day) const;

 protected:
  void OnShow() override { RfreshUI(); }
};

}  // namespace game::screens
