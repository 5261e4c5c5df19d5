#pragma once
// OfflineView: the reward for time away, shown when the save was loaded more than ten minutes
// after it was written: gold, diamonds, "宠物数量:" and "杀敌数量:" lines, the plain claim and
// the claim ten times over after a rewarded ad. Either claim closes it; an ad that does not
// finish, or a wallet that refuses grants (no network time), leaves it open. Main thread.

#include <memory>

#include "engine/core/component.h"
#include "game/progression/offline_reward.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class OfflineView : public engine::Behaviour<OfflineView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/offline_view";
  static constexpr const char* kMoneyPath = "奖励/金币/m_money";
  static constexpr const char* kDialmondsPath = "奖励/钻石/m_Dialmonds";
  static constexpr const char* kPetPath = "奖励/m_pet";
  static constexpr const char* kArrowPath = "奖励/m_arrow";
  static constexpr const char* kClaimPath = "领取";
  static constexpr const char* kAdClaimPath = "十倍领取";

  void Awake() override;
  // Closes the panel once the reward was claimed (the ad's reward arrives later).
  void Update() override;

  // The plain claim.
  void GetReward();
  // The claim after a rewarded ad.
  void GetForReward();
  [[nodiscard]] const OfflineReward& reward() const { return *m_reward; }

 protected:
  void OnCreated() override;
  void OnShow() override;

 private:
  void ShowNumbers();

  std::shared_ptr<OfflineReward> m_reward = std::make_shared<OfflineReward>();
};

}  // namespace game::screens
