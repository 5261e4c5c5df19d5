#pragma once
// The simulator player's use of weapons, the shop, runes and arrow strengthening, through the
// same rules the screens call: it levels the cheapest weapon that feeds a bonus, buys locked
// arrows and keys it can spare the price for, draws runes, sockets the best ones into the
// strongest arrows, upgrades them, breaks down the weak ones and strengthens arrows from
// level 130 when a try is worth more attack per gold than an arrow level. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "game/progression/arrow_fw_rules.h"
#include "game/progression/weapon_config_data.h"

namespace idle_sim {

class WeaponRunePlay {
 public:
  // Share of the kill points earned that is set aside for weapons; arrow levels, which are
  // also paid in kill points, get the rest.
  static constexpr double kKillPointShare = 0.5;
  // Diamonds kept for rerolls and the daily shop.
  static constexpr std::int32_t kDiamondReserve = 300;
  static constexpr int kMaxActionsPerStep = 50;
  // Stages ahead within which a milestone's free arrow makes buying it a waste.
  static constexpr std::int32_t kMilestoneLookahead = 25;

  // One decision step; call it about once a second. `kills` is the running kill count.
  void Step(std::int64_t kills);
  // A new session: the kill count starts again from 0.
  void BeginSession() { m_lastKills = -1; }
  [[nodiscard]] std::int64_t runeDraws() const { return m_draws; }
  [[nodiscard]] std::int64_t strengthenAttempts() const { return m_qhTries; }
  // Kill points the arrow levels must leave untouched: the weapons' saved share.
  [[nodiscard]] double KillPointReserve() const { return m_weaponFund; }

  // What the player reached; taken while the game scene still exists.
  struct Report {
    std::vector<std::int32_t> weaponLevels;        // in catalogue order
    std::array<std::int64_t, 5> runesByQuality{};  // owned runes, D to S
    std::int64_t runesSocketed = 0;
    std::int64_t runeDraws = 0;
    std::int64_t runeUpgrades = 0;
    std::int64_t shopPurchases = 0;
    std::int64_t strengthenAttempts = 0;
    std::vector<std::int32_t> strengthenLevels;  // m_qhLv of the seven arrows
  };
  [[nodiscard]] Report TakeReport() const;

 private:
  void LevelWeapons();
  // Whether the weapon's next level changes what the battle uses of it.
  [[nodiscard]] static bool NextLevelCounts(const game::WeaponConfigData& weapon);
  void Shop();
  [[nodiscard]] static bool UnlocksSoon(std::int32_t arrow, std::int32_t stage);
  void Runes();
  void SocketBest(std::int32_t arrow);
  void UpgradeSocketed();
  void Strengthen();
  [[nodiscard]] static double BestLevelGainPerGold();

  game::ArrowFwRules m_tab;
  double m_weaponFund = 0.0;
  std::int64_t m_lastKills = -1;
  std::int64_t m_draws = 0;
  std::int64_t m_upgrades = 0;
  std::int64_t m_purchases = 0;
  std::int64_t m_qhTries = 0;
};

}  // namespace idle_sim
