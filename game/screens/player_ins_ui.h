#pragma once
// PlayerInsUI: the shooter's figures of PlayerManager in the drawer, in the default float
// form: level with experience, attack, attack speed, crit rate and damage, and the fire,
// thunder and water damage. Main thread.

#include "engine/core/component.h"
#include "game/screens/screen_view.h"

namespace game::screens {

class PlayerInsUI : public engine::Behaviour<PlayerInsUI, ScreenView> {
 public:
  static constexpr const char* kLvPath = "抽屉/属性/等级";           // m_LvTxt
  static constexpr const char* kAtkPath = "抽屉/属性/攻击";          // m_atkTxt
  static constexpr const char* kAtkSpeedPath = "抽屉/属性/攻速";     // m_atkSpeedTxt
  static constexpr const char* kBjPath = "抽屉/属性/暴击率";         // m_bjTxt
  static constexpr const char* kBjImproPath = "抽屉/属性/暴击伤害";  // m_bjImproTxt
  static constexpr const char* kHuoAtkPath = "抽屉/属性/火系伤害";   // m_huoAtkTxt
  static constexpr const char* kLeiAtkPath = "抽屉/属性/雷系伤害";   // m_leiAtkTxt
  static constexpr const char* kShuiAtkPath = "抽屉/属性/水系伤害";  // m_shuiAtkTxt

  void Update() override;
};

}  // namespace game::screens
