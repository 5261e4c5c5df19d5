#pragma once
// WatchUI: the diamond ad ("N/10" ads today, "X" + the diamonds the next ad pays, the ad
// cool-down) and the store-review button m_star, shown from stage 100 until the review reward
// is taken: it opens the store page, gives the legendary pet and saves at once. Main thread.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/screens/screen_view.h"

namespace game::screens {

class WatchUI : public engine::Behaviour<WatchUI, ScreenView> {
 public:
  static constexpr const char* kAdPath = "抽屉/广告";
  static constexpr const char* kCurAwardPath = "抽屉/广告/次数";  // m_curAward
  static constexpr const char* kCurNumPath = "抽屉/广告/钻石";    // m_curNum
  static constexpr const char* kTimerPath = "抽屉/广告/冷却";     // m_timer
  static constexpr const char* kStarPath = "底栏/评价";           // m_star
  static constexpr std::int32_t kReviewStage = 100;

  void Awake() override;
  void Update() override;
  // The review button: nothing once taken; otherwise the store page, the reward, m_star hidden.
  void OpenStorePage();

  std::string m_storeUrl;
};

}  // namespace game::screens
