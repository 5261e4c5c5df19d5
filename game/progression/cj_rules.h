#pragma once
// The achievement and daily-gift panels' presses: claim an achievement tier, claim today's
// gift, claim it doubled after a rewarded ad. Refusals are red toasts. Main thread.

#include <cstdint>

namespace game {

class CjRules {
 public:
  // Claims the current tier of achievement `id`; "条件未达成！" when it cannot be claimed.
  static bool GetReward(std::int32_t id);
};

class DailyRules {
 public:
  // Today's gift; "已领取奖励" when it was taken.
  static bool GetReward();
  // Plays a rewarded ad; when it is watched to the end, today's gift doubled and one ad
  // counted. "已领取奖励" (and no ad) when it was taken. Nothing is paid without the ad.
  static void GetDoubleDailyReward();
};

class ReviewRules {
 public:
  // Whether the store-review reward can still be taken.
  [[nodiscard]] static bool CanTake();
  // The store-review reward, once: a legendary pet with top aptitudes, the flag set and the
  // save file written at once. False (nothing given) when it was taken. Opening the store page
  // is the caller's.
  static bool Take();
};

}  // namespace game
