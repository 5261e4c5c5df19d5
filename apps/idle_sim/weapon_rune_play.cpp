/*
 * Spends a simulated player's resources through the game's shared manager singletons. Step credits
 * the weapon fund from newly counted kills, then levels weapons, shops, handles runes and
 * strengthens arrows in that order, so the shop gets at the diamonds before the rune draws do. The
 * repeating stages look up the current state again before each action, because the previous one
 * changed the wallet or the levels, and they stop when nothing qualifies or the rules refuse.
 * TakeReport combines the managers' present state with the counters these stages keep.
 */
#include "apps/idle_sim/weapon_rune_play.h"

#include <algorithm>

#include "game/core/idle_condition_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/arrow_qh_rules.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/shop_rules.h"
#include "game/progression/weapon_rules.h"

namespace idle_sim {

using game::IdleResType;

namespace {

// How much a rune is worth keeping in a socket: quality first, then level.
int Score(const game::IdleFwData& fw) { return static_cast<int>(fw.GetQuality()) * 10 + fw.m_lv; }

// Unlocked arrows at level 100 or more, strongest (highest level) first.
std::vector<std::int32_t> RuneArrows() {
  game::IdleManager& manager = game::IdleManager::GetInstance();
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 0; i < game::IdleConfig::ArrowTypesCount; ++i) {
    const game::IdleArrowData& a = manager.GetArrowByIdx(i);
    if (a.IsUnlock && a.Lev >= game::ArrowFwRules::kFwTabLevel) ids.push_back(i);
  }
  // Arrows of equal level stay in index order, so the order in which they are served does not
  // change between steps while the levels stay the same.
  std::stable_sort(ids.begin(), ids.end(), [&manager](std::int32_t x, std::int32_t y) {
    return manager.GetArrowByIdx(x).Lev > manager.GetArrowByIdx(y).Lev;
  });
  return ids;
}

}  // namespace

void WeaponRunePlay::Step(std::int64_t kills) {
  // After BeginSession the stored count is -1, so the first step only records a baseline and earns
  // nothing. Later steps credit the difference: going from 100 to 140 kills adds 0.5 * 40 = 20 to
  // the fund. A count that has fallen adds nothing and becomes the new baseline.
  if (m_lastKills >= 0 && kills > m_lastKills)
    m_weaponFund += kKillPointShare * static_cast<double>(kills - m_lastKills);
  m_lastKills = kills;
  LevelWeapons();
  Shop();
  Runes();
  Strengthen();
}

bool WeaponRunePlay::NextLevelCounts(const game::WeaponConfigData& weapon) {
  // The level is raised on a copy, so both values can be compared without touching the real
  // weapon. LevelWeapons tests IsMaxLv first, which keeps the copy from going past the last level.
  game::WeaponConfigData next = weapon;
  ++next.m_curLev;
  switch (weapon.m_typ) {
    case game::WeaponType::CD神器: return false;  // arrow cool-downs do not change how the bow fires
    case game::WeaponType::攻击神器:
    case game::WeaponType::额外金币神器:
      return next.GetValue() / 100 != weapon.GetValue() / 100;  // whole hundreds of percent count
    default: return next.GetValue() != weapon.GetValue();
  }
}

void WeaponRunePlay::LevelWeapons() {
  game::IdleWeaponManager& weapons = game::IdleWeaponManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  for (int n = 0; n < kMaxActionsPerStep; ++n) {
    // Recomputed each round because a purchase lowers the fund. Arrow levels draw on the same kill
    // points, so the wallet can hold less than the fund: 500 saved with 320 in the wallet gives a
    // budget of 320.
    const double budget = std::min(m_weaponFund, wallet.GetCostNum(IdleResType::KillNum));
    int best = -1;
    std::int32_t bestCost = 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(weapons.GetAllWeaponData().size()); ++i) {
      const game::WeaponConfigData& w = *weapons.GetWeaponDataByIdx(i);
      // A second weapon of a kind adds nothing to the battle, nor does a level that leaves the
      // weapon's effect as it was.
      if (!weapons.FeedsBuff(i) || w.IsMaxLv() || w.GetNeedNum() > budget || !NextLevelCounts(w)) continue;
      // The strict comparison leaves the lowest index in place when costs are equal.
      if (best < 0 || w.GetNeedNum() < bestCost) {
        best = i;
        bestCost = w.GetNeedNum();
      }
    }
    // A refusal has to end the stage, since the next round would pick the same weapon again. The
    // fund is charged only after a successful level, and the cost was within the budget, so the
    // fund cannot drop below zero here.
    if (best < 0 || !game::WeaponRules::ClickLvUp(best)) return;
    m_weaponFund -= bestCost;
  }
}

bool WeaponRunePlay::UnlocksSoon(std::int32_t arrow, std::int32_t stage) {
  // The current stage is left out and the last one counts: at stage 40 this checks stages 41 to
  // 65.
  for (std::int32_t s = stage + 1; s <= stage + kMilestoneLookahead; ++s)
    if (static_cast<std::int32_t>(game::IdleConditionManager::MilestoneArrow(s)) == arrow) return true;
  return false;
}

void WeaponRunePlay::Shop() {
  game::IdleShopManager& shop = game::IdleShopManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  game::IdleManager& manager = game::IdleManager::GetInstance();
  // A single pass, so an item is bought at most once per step.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(shop.GetAllShopData().size()); ++i) {
    const game::ShopConfigData& item = *shop.GetShopDataByIdx(i);
    if (!game::ShopRules::CanPress(i)) continue;
    const auto type = static_cast<std::int32_t>(item.m_type);
    bool want = false;
    if (type >= static_cast<std::int32_t>(game::ShopType::箭矢2) &&
        type <= static_cast<std::int32_t>(game::ShopType::箭矢7)) {
      // Arrow indices start at 0, so 箭矢2 maps to index 1. The subtraction relies on the shop's
      // arrow types having consecutive values.
      const std::int32_t arrow = type - static_cast<std::int32_t>(game::ShopType::箭矢2) + 1;
      // An arrow that a stage milestone just ahead unlocks for free is not worth its diamonds.
      want = !manager.GetArrowByIdx(arrow).IsUnlock && !UnlocksSoon(arrow, manager.GetGqId());
    } else if (item.m_type == game::ShopType::Key2) {
      want = manager.GetGqId() >= 80;  // the tower opens at stage 80
    } else if (item.m_type == game::ShopType::Key1) {
      want = true;
    }
    if (!want) continue;
    // Spend a resource only when plenty is left afterwards.
    const double have = wallet.GetCostNum(item.m_moneyType);
    // Diamonds keep a flat reserve, so an item at 200 needs 500 in hand. Other resources keep four
    // times the price, so an item at 20 needs 100: 100 - 20 leaves exactly the 80 required.
    const double keep = item.m_moneyType == IdleResType::Diamon ? kDiamondReserve : 4.0 * item.m_moneyNum;
    if (have - item.m_moneyNum < keep) continue;
    if (game::ShopRules::BuyItem(i)) ++m_purchases;
  }
}

void WeaponRunePlay::Runes() {
  const std::vector<std::int32_t> arrows = RuneArrows();
  if (arrows.empty()) return;
  game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  // The rune actions below go through m_tab, which works on a selected arrow. A refused selection
  // ends the rune turn before any diamonds are spent.
  if (!m_tab.OnSelectArrowFw(arrows.front())) return;
  // The reserve is part of the amount asked for, so drawing stops before it would be touched. The
  // break matters too: a refused draw leaves the wallet as it was, and the loop would not end.
  while (wallet.HasEncough(IdleResType::Diamon, game::ArrowFwRules::kDrawTenPrice + kDiamondReserve)) {
    if (!m_tab.OnChouKaTen()) break;
    m_draws += 10;
  }
  // The strongest arrow picks first and the others choose from what remains. This has to come
  // before the breakdown, which may consume spare B runes that a socket could still use.
  for (std::int32_t arrow : arrows) SocketBest(arrow);
  // What is left in the inventory below quality B feeds the upgrades, and so do spare B runes
  // once every rune arrow is full (better runes take the place of B ones).
  m_tab.OnFenJieByType(game::FwQuality::D);
  m_tab.OnFenJieByType(game::FwQuality::C);
  const game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  const bool allFull = std::all_of(arrows.begin(), arrows.end(), [&runes](std::int32_t id) {
    return runes.GetFwByArrowId(id).size() >= static_cast<std::size_t>(game::IdleFwManager::kSocketCount);
  });
  if (allFull) m_tab.OnFenJieByType(game::FwQuality::B);
  UpgradeSocketed();
}

void WeaponRunePlay::SocketBest(std::int32_t arrow) {
  game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  if (!m_tab.OnSelectArrowFw(arrow)) return;
  // Replacing a rune takes two rounds, one to empty the socket and one to fill it, so twice the
  // socket count is enough to replace every rune once.
  for (int n = 0; n < game::IdleFwManager::kSocketCount * 2; ++n) {
    const auto& all = runes.GetAllFwData();
    int bestFree = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // An m_arrowId of -1 marks a rune that sits in no arrow.
      if (all[i].m_arrowId == -1 && (bestFree < 0 || Score(all[i]) > Score(all[static_cast<std::size_t>(bestFree)]))) {
        bestFree = static_cast<int>(i);
      }
    }
    // Levels stop at 5, so quality decides the score before level does: quality 3 at level 0
    // scores 30, quality 2 at level 5 only 25. If the best free rune is below B, every other free
    // rune is too.
    if (bestFree < 0 || all[static_cast<std::size_t>(bestFree)].GetQuality() < game::FwQuality::B) return;
    const std::vector<game::IdleFwData> held = runes.GetFwByArrowId(arrow);
    if (held.size() >= static_cast<std::size_t>(game::IdleFwManager::kSocketCount)) {
      const auto worst =
          std::min_element(held.begin(), held.end(), [](const auto& a, const auto& b) { return Score(a) < Score(b); });
      // Only a strictly better rune replaces a socketed one; swapping equal scores would trade the
      // same runes back and forth. A free 40 displaces a held 31, while 40 against 40 stops.
      if (Score(*worst) >= Score(all[static_cast<std::size_t>(bestFree)])) return;
      // UnEquipFw takes no argument and acts on the rune clicked here, so the click must come
      // first.
      m_tab.ClickEquipFw(worst->m_arrowIdx);
      m_tab.UnEquipFw();
      continue;  // positions are the same; look again
    }
    m_tab.ClickUnEquipFw(bestFree);
    if (!m_tab.EquipFw()) return;
  }
}

void WeaponRunePlay::UpgradeSocketed() {
  game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  for (int n = 0; n < kMaxActionsPerStep; ++n) {
    // The cheapest socketed rune below level 5.
    const auto& all = runes.GetAllFwData();
    int pick = -1;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].m_arrowId == -1 || all[i].m_lv >= game::IdleFwData::kMaxLv) continue;
      // UpFwCost depends on the level alone, so the lowest level stands for the cheapest upgrade.
      // Taking it each time evens the runes out: levels 1, 1, 3 become 2, 1, 3 and then 2, 2, 3.
      if (pick < 0 || all[i].m_lv < all[static_cast<std::size_t>(pick)].m_lv) pick = static_cast<int>(i);
    }
    if (pick < 0) return;
    const game::IdleFwData& fw = all[static_cast<std::size_t>(pick)];
    // If the chosen rune cannot be paid for, the stage ends without trying another.
    if (!wallet.HasEncough(IdleResType::KH, game::ArrowFwRules::UpFwCost(fw.m_lv))) return;
    if (!m_tab.OnSelectArrowFw(fw.m_arrowId)) return;
    m_tab.ClickEquipFw(fw.m_arrowIdx);
    if (!m_tab.UpFw()) return;
    ++m_upgrades;
  }
}

// Expected attack per gold of the next level of the best gold-paid arrow.
double WeaponRunePlay::BestLevelGainPerGold() {
  game::IdleManager& manager = game::IdleManager::GetInstance();
  double best = 0.0;
  for (std::int32_t i = 0; i < game::IdleConfig::ArrowTypesCount; ++i) {
    const game::IdleArrowData& a = manager.GetArrowByIdx(i);
    if (!a.IsUnlock || a.IsMaxLv()) continue;
    const auto id = static_cast<std::int32_t>(a.m_type);
    const game::ArrowConfigData now = manager.GetSpendData(id, a.Lev);
    // Levels paid in another resource cannot be compared per gold, and a price of zero or less
    // would spoil the division.
    if (static_cast<IdleResType>(now.m_type) != IdleResType::Money || now.m_num <= 0) continue;
    const game::ArrowConfigData next = manager.GetSpendData(id, a.Lev + 1);
    // The price comes from the current level's row and the gain from the difference to the next
    // row: attack 10 to 30 for 400 gold gives 0.05. With no candidate the result stays 0, so any
    // positive strengthening gain beats it.
    best = std::max(best, static_cast<double>(next.m_atk - now.m_atk) / now.m_num);
  }
  return best;
}

void WeaponRunePlay::Strengthen() {
  game::IdleManager& manager = game::IdleManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  for (int n = 0; n < kMaxActionsPerStep; ++n) {
    if (!wallet.HasEncough(IdleResType::Money, game::ArrowQhRules::kQhPrice)) return;
    // A try adds (q + 1)^2 - q^2 attack at the success rate; it must beat an arrow level.
    int best = -1;
    // Starting from the arrow level's gain leaves best at -1 unless a try is strictly better, so a
    // tie stops the spending here.
    double bestGain = BestLevelGainPerGold();
    for (std::int32_t i = 0; i < game::IdleConfig::ArrowTypesCount; ++i) {
      const game::IdleArrowData& a = manager.GetArrowByIdx(i);
      if (!a.IsUnlock || a.Lev < game::ArrowQhRules::kQhTabLevel) continue;
      const double q = a.m_qhLv;
      // With q = 3 a success adds 16 - 9 = 7 attack; at a rate of 50 percent that counts as 3.5,
      // which is then divided by the price of one try.
      const double gain = ((q + 1) * (q + 1) - q * q) * game::ArrowQhRules::SuccessRate(a.m_qhLv) / 100.0 /
                          game::ArrowQhRules::kQhPrice;
      if (gain > bestGain) {
        best = i;
        bestGain = gain;
      }
    }
    if (best < 0) return;
    // Every outcome except a refusal counts as a try, and the next round weighs the arrows again
    // with their current m_qhLv.
    if (game::ArrowQhRules::OnQhBtn(best) == game::QhOutcome::Refused) return;
    ++m_qhTries;
  }
}

// The counters run from construction; neither this call nor BeginSession resets them.
WeaponRunePlay::Report WeaponRunePlay::TakeReport() const {
  Report r;
  for (const game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData()) {
    r.weaponLevels.push_back(w.m_curLev);
  }
  for (const game::IdleFwData& fw : game::IdleFwManager::GetInstance().GetAllFwData()) {
    const auto q = static_cast<int>(fw.GetQuality());
    // Qualities 1 to 5 go to slots 0 to 4. A rune outside that range is missing from the quality
    // counts but can still count as socketed.
    if (q >= 1 && q <= 5) ++r.runesByQuality[static_cast<std::size_t>(q - 1)];
    if (fw.IsEquipped()) ++r.runesSocketed;
  }
  r.runeDraws = m_draws;
  r.runeUpgrades = m_upgrades;
  r.shopPurchases = m_purchases;
  r.strengthenAttempts = m_qhTries;
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  for (std::int32_t i = 0; i < game::IdleConfig::ArrowTypesCount; ++i) {
    r.strengthenLevels.push_back(manager.GetArrowByIdx(i).m_qhLv);
  }
  return r;
}

}  // namespace idle_sim
