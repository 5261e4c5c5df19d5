#pragma once
// Achievements (cheng jiu) and the daily gift: six activity counters, each achievement with 20
// tiers claimed one at a time (gold, diamonds or a legendary pet), a three-day cycle of daily
// gifts that an ad can double, and the flag of the one-time store-review reward.
// Per-scene singleton; main thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/vocabulary/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

// One achievement: authored tiers plus the progress (m_isGet, m_curValue, m_curLv; saved).
struct IdleCjConfigData {
  static constexpr int kTierCount = 20;
  static constexpr std::int32_t kLastLv = kTierCount - 1;

  std::int32_t m_id = 0;
  std::string m_name;
  std::string m_icon;
  IdleCjType m_type = IdleCjType::Nonoe;
  std::string m_des;
  std::array<std::int32_t, kTierCount> m_needValue{};
  std::array<std::int32_t, kTierCount> m_rewardValue{};
  std::array<std::string, kTierCount> m_rewardDes{};
  std::array<IdleCjRewardType, kTierCount> m_rewardType{};
  std::int32_t m_curNum = 0;
  std::array<bool, kTierCount> m_isGet{};
  std::int32_t m_curValue = 0;  // the counter, saturating at the int32 limits
  std::int32_t m_curLv = 0;     // 0..19

  // The current tier's target is met and it is not claimed yet.
  [[nodiscard]] bool isCanGet() const;
  // Every tier is claimed.
  [[nodiscard]] bool IsMax() const;
};

class IdleCjManager : public engine::Behaviour<IdleCjManager, infra::SingletonBehavior<IdleCjManager>> {
 public:
  static constexpr int kDailyDays = 3;
  // The refusal of a daily gift taken already.
  static constexpr const char* kDailyTaken = "已领取奖励";

  // Creation: loads the achievement catalogue (when none was set).
  void Awake() override;

  // New game: every counter 0, every tier unclaimed, daily cycle at day 0 with no gift taken.
  void Init();
  // Adds `num` to the counter of every achievement counting `type`; the sum saturates.
  void AddCjNum(IdleCjType type, std::int32_t num);
  // The first achievement with that id; null when none.
  [[nodiscard]] IdleCjConfigData* GetCjDataById(std::int32_t id);
  // Claims the current tier of achievement `id`: pays it, marks it, moves to the next tier
  // (never past 19). False, with nothing paid, when there is no such achievement or its tier
  // cannot be claimed.
  bool GetReward(std::int32_t id);
  // Pays one reward: a legendary pet, or diamonds / gold with "钻石数量" / "金币数量" + num.
  void GetReward(IdleCjRewardType type, std::int32_t num);

  [[nodiscard]] bool IsGetDayily(std::int32_t day) const;
  [[nodiscard]] bool IsGetCurDaily() const { return IsGetDayily(m_dailyNum); }
  // Today's gift, single or doubled; "已领取奖励" and nothing paid when taken already.
  // False when nothing was paid.
  bool GetDailyReward();
  bool GetDoubleDailyReward();

  // The achievement section of the save file: per catalogue entry tier, counter and 20 flags;
  // then the 3 daily flags, the day and the review flag.
  void SaveData(SaveWriter& bf) const;
  // Reads the section (the review flag is absent in section version 1); a new day moves the
  // daily cycle on. False, with nothing changed, when the data is short or out of range.
  [[nodiscard]] bool LoadData(SaveReader& br, bool isnewday);

  // Replaces the catalogue (content loading and tests); progress starts at 0.
  void SetCatalogue(std::vector<IdleCjConfigData> data);

  // The achievements in catalogue order, with their progress.
  [[nodiscard]] const std::vector<IdleCjConfigData>& GetCjData() const { return m_cjData; }
  // The day of the daily cycle, 0 to 2.
  [[nodiscard]] std::int32_t GetDailyNum() const { return m_dailyNum; }
  // The store-review reward was taken; MarkPingLun records it.
  [[nodiscard]] bool IsPingLun() const { return m_isPingLun; }
  void MarkPingLun() { m_isPingLun = true; }

 private:
  friend struct IdleCjManagerTestAccess;  // tests set progress up directly

  bool PayDaily(bool doubled);

  std::vector<IdleCjConfigData> m_cjData;
  std::int32_t m_dailyNum = 0;  // day of the cycle, 0..2
  bool m_isPingLun = false;     // the store-review reward was taken
  std::array<bool, kDailyDays> m_dailyIsGet{};
};

}  // namespace game
