#pragma once
// Set-up of the weapon, shop and rune tests: the battle fixture (fresh game manager, wallet and
// trusted clock, scripted rolls) plus fresh weapon, shop and rune managers and small
// hand-made catalogues.

#include <string>
#include <vector>

#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "tests/game/core/battle_fixture.h"

namespace game::testing {

class WeaponShopRuneTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    weapons().SetWeaponData({});
    shop().SetShopData({});
    runes().GetAllFwData().clear();
    runes().SetFwConfigData(Designs());
  }

  static IdleWeaponManager& weapons() { return IdleWeaponManager::GetInstance(); }
  static IdleShopManager& shop() { return IdleShopManager::GetInstance(); }
  static IdleFwManager& runes() { return IdleFwManager::GetInstance(); }

  // A weapon of kind `type` at level `lev`: costs 10 L and values L - 1 at levels 1 to 20.
  static WeaponConfigData Weapon(WeaponType type, std::int32_t lev, std::int32_t maxLev = 20) {
    WeaponConfigData w;
    w.m_typ = type;
    w.m_des = "des";
    w.m_maxLev = maxLev;
    for (int l = 1; l <= 20; ++l) {
      w.m_levValu.push_back(10 * l);
      w.m_value.push_back(l - 1);
    }
    w.m_curLev = lev;
    return w;
  }

  // Rune designs: one Atk of value 10 per quality (ids 1 to 5), plus a second B design (Bj, 7,
  // id 13) and a FinAtk S design (value 4, id 15).
  static std::vector<IdleFwConfigData> Designs() {
    std::vector<IdleFwConfigData> d;
    for (int q = 1; q <= 5; ++q) d.push_back(Design(q, insType::Atk, 10, "符" + std::to_string(q)));
    d.push_back(Design(13, insType::Bj, 7, "暴", FwQuality::B));
    d.push_back(Design(15, insType::FinAtk, 4, "终", FwQuality::S));
    return d;
  }
  static IdleFwConfigData Design(std::int32_t id, insType type, std::int32_t value, std::string name,
                                 FwQuality q = FwQuality::D) {
    IdleFwConfigData c;
    c.m_id = id;
    c.m_type = type;
    c.value = value;
    c.m_name = std::move(name);
    c.m_qua = id <= 5 ? static_cast<FwQuality>(id) : q;
    return c;
  }
  // Appends an owned rune of design `id` at level `lv`, socketed as given.
  static void Own(std::int32_t id, std::int32_t lv = 1, std::int32_t arrow = -1, std::int32_t socket = -1) {
    IdleFwData fw;
    fw.m_id = id;
    fw.m_lv = lv;
    fw.m_arrowId = arrow;
    fw.m_arrowIdx = socket;
    runes().GetAllFwData().push_back(fw);
  }
  [[nodiscard]] std::vector<std::int32_t> RuneIds() const {
    std::vector<std::int32_t> ids;
    for (const IdleFwData& fw : runes().GetAllFwData()) ids.push_back(fw.m_id);
    return ids;
  }
  [[nodiscard]] bool LastIsRed() const {
    const auto& m = manager().RecentMessages();
    return !m.empty() && m.back().color == IdleColor::Red();
  }
};

}  // namespace game::testing
