#pragma once
// The game's shared kinds: resources, attribute kinds of bonus slots, arrow kinds, stage states,
// achievement counters, weapons, shop items, rune and pet qualities. The values are stored in
// the save file and the catalogues, so each has an explicit underlying type and value.

#include <cstdint>

namespace game {

enum class IdleResType : std::int32_t {
  None = -1,
  Money = 0,    // gold, held as a double
  Diamon = 1,   // diamonds
  KillNum = 2,  // kill points
  Key1 = 3,     // pet-forest key
  Key2 = 4,     // tower key
  KH = 5,       // card soul, the rune currency
  JingHua = 6,  // pet essence
  Key3 = 7,     // rebirth pill
};

// Attribute kinds of bonus slots, weapons and runes.
enum class insType : std::int32_t {
  Atk = 1,
  Bj = 2,      // crit rate, percent points
  BjVal = 3,   // crit damage, percent
  Money = 4,   // gold bonus
  FinAtk = 5,  // final damage, percent
  CD = 6,      // cool-down
  KillMoney = 7,
  Diamond = 8,
  Speed = 9,  // bow animation speed
  Num = 10,
};
// The last attribute kind: a stored kind lies in 1..kLastInsType.
inline constexpr insType kLastInsType = insType::Num;

// Arrow kinds; an arrow's index in the manager's list equals its kind.
enum class ArrowType : std::int32_t {
  NONE = -1,
  普通箭矢 = 0,  // plain
  伤害箭 = 1,    // damage
  幸运箭 = 2,    // lucky
  无尽刃 = 3,    // endless blade
  炼金箭 = 4,    // alchemy
  钻石箭 = 5,    // diamond
  其他箭 = 6,    // other
};

enum class GqState : std::int32_t { None = -1, Challge = 1, Idle = 2, QianTA = 3, PetGq = 4 };

enum class IdleCjType : std::int32_t {
  Nonoe = -1,
  点击次数 = 1,  // manual shots
  杀怪数 = 2,    // kills
  获取金币 = 3,  // gold earned
  观看广告 = 4,  // ads watched
  分解宠物 = 5,  // pets broken down
  发射箭矢 = 6,  // arrows fired
};

enum class IdleCjRewardType : std::int32_t { Money = 1, Diamonds = 2, Pet = 3 };

enum class WeaponType : std::int32_t {
  NONE = -1,
  攻击神器 = 0,
  暴击神器 = 2,
  暴击伤害神器 = 3,
  CD神器 = 4,
  攻速神器 = 5,
  额外金币神器 = 6,
};

enum class ShopType : std::int32_t {
  NONE = -1,
  Key1 = 1,
  Key2 = 2,
  箭矢2 = 3,
  箭矢3 = 4,
  箭矢4 = 5,
  箭矢5 = 6,
  箭矢6 = 7,
  箭矢7 = 8,
  Key3 = 9,
};

enum class FwQuality : std::int32_t { D = 1, C = 2, B = 3, A = 4, S = 5 };

enum class PetType : std::int32_t { FeiLong = 1, ChouLong = 2, She = 3, ShuangHua = 4 };
enum class IdlePetQuality : std::int32_t {
  None = 0,
  Normal = 1,
  JingLiang = 2,
  YouXiu = 3,
  ShenHua = 4,
  ChuanShuo = 5
};
enum class PetSkillQuality : std::int32_t { ChuJi = 1, ZhongJi = 2, GaoJi = 3, SJ = 4 };
enum class PetIns : std::int32_t { Speed = 1, PetAtk = 2, PetBj = 3, PetBjValue = 4, PetArrow = 5 };

// Counts the game is built around.
struct IdleConfig {
  static constexpr int ArrowTypesCount = 7;
  static constexpr int WeaponCount = 7;
};

}  // namespace game
