#pragma once
// One arrow kind: its authored content, the player's progress in it and its ten bonus slots;
// the arithmetic of one hit (critical and lucky rolls), the shown attributes, the cool-down and
// the diamond-paid rerolls. Main thread.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/core/buff.h"
#include "game/vocabulary/idle_types.h"

namespace game {

struct BattleBonusLink;

class IdleArrowData {
 public:
  static constexpr int kBuffCount = 10;
  static constexpr int kMaxLev = 999;
  static constexpr std::int32_t kResetAllPrice = 25;

  // Per-frame cool-down step with this frame's time in seconds.
  void Tick(float frameTime);
  [[nodiscard]] double GetCD() const;
  [[nodiscard]] float GetCDValue() const;
  [[nodiscard]] std::string GetCdStr() const;
  void UseSkill();

  [[nodiscard]] std::vector<Buff>& GetBuff() { return m_buff; }
  [[nodiscard]] const std::vector<Buff>& GetBuff() const { return m_buff; }
  // The slot at `index`, or nullptr when there is none.
  [[nodiscard]] Buff* GetBuff(int index);
  [[nodiscard]] const Buff* GetBuff(int index) const;
  // Slot `index` counts: the arrow is unlocked and Lev >= 20 * index.
  [[nodiscard]] bool IsBuffUnlocked(int index) const;

  // Slot sums over the open slots.
  [[nodiscard]] double GetBuffAtk(double value) const;
  [[nodiscard]] double GetBuffBjRate() const;
  [[nodiscard]] double GetBuffBjValue() const;
  [[nodiscard]] double GetMainMoney(double value) const;
  // The value of the open FinAtk slot with the highest index; 0 without one.
  [[nodiscard]] double GetMainDamage() const;
  [[nodiscard]] double GetBuffCd() const;

  // The attributes as the arrow screen shows them; `id` is the arrow's index.
  [[nodiscard]] std::int32_t GetRealAtk(std::int32_t id) const;
  [[nodiscard]] std::int32_t GetRealBj() const;
  [[nodiscard]] std::int32_t GetRealBjValue() const;
  [[nodiscard]] std::int32_t GetRealOtherDamge() const;

  // The damage of one hit for base attack `atk`; negative when critical. Draws the critical
  // roll and, for a lucky arrow, the lucky roll after it.
  [[nodiscard]] double GetDamage(std::int32_t atk) const;

  [[nodiscard]] bool IsMaxLv() const { return Lev > kMaxLev - 1; }
  // One strengthening level more; a level loaded at the int32 limit stays there.
  void UpQhLv() {
    if (m_qhLv < std::numeric_limits<std::int32_t>::max()) ++m_qhLv;
  }

  [[nodiscard]] std::int32_t GetResetOneMoney() const;
  [[nodiscard]] std::int32_t GetResetAllMoney() const { return kResetAllPrice; }
  [[nodiscard]] bool IsResetLocked(int index) const;
  void ChangeResetLock(int index);
  void UnlockAllResetLock();
  [[nodiscard]] std::vector<std::int32_t> GetUnlockBuff() const;
  // Refusals ("货币不足", "无可用条目", "有锁定的条目") are shown as red toasts when needLog.
  [[nodiscard]] bool CanResetOne(bool needLog) const;
  [[nodiscard]] bool CanResetAll(bool needLog) const;
  void ResetOne();
  void ResetAll();

  // Cool-down length for a base cool-down, the slot sum and the weapons' bonus in percent.
  [[nodiscard]] static double CoolDown(double baseCd, double slotCd, float weaponCd);

  std::int32_t Lev = 1;
  std::string m_icon;
  double m_AtkRate = 2.0;
  ArrowType m_type = ArrowType::普通箭矢;
  std::string m_name;
  std::string m_des;
  std::string unlockDes;
  double m_bjL = 0.0;
  double m_bjSh = 100.0;
  double m_cd = 0.0;
  bool IsUnlock = false;
  bool IsCanUse = false;
  std::int32_t m_qhLv = 1;
  double m_timer = 0.0;
  std::vector<Buff> m_buff;

 private:
  // The weapons' and runes' bonuses, looked up once per rule.
  using Bonuses = BattleBonusLink;
  [[nodiscard]] static const Bonuses& CurrentBonuses();
  [[nodiscard]] double SumOpen(insType type) const;
  // Sum over the open slots of `type` of (slot value / 100, in float) * `value`.
  [[nodiscard]] double SumOpenShares(insType type, double value) const;
  [[nodiscard]] float Weapon(const Bonuses& b, insType type, std::int32_t value) const;
  [[nodiscard]] float Rune(const Bonuses& b, insType type, std::int32_t value) const;
  [[nodiscard]] std::int32_t RealBj(const Bonuses& b) const;
  [[nodiscard]] std::int32_t RealBjValue(const Bonuses& b) const;
  [[nodiscard]] std::int32_t RealOtherDamge(const Bonuses& b) const;
};

}  // namespace game
