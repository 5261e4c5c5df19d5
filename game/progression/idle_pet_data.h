#pragma once
// One pet and one kind of skill book. A pet's attack, crit rate, crit damage and attack speed
// come from its quality, four random aptitudes, its level and its learned skills; the roster
// (IdlePetManager) owns the pets and the skill-book catalogue. Plain data; main thread.

#include <array>
#include <cstdint>
#include <string>

#include "game/vocabulary/idle_color.h"
#include "game/vocabulary/idle_types.h"

namespace game {

// One kind of skill book: authored content plus the number of books owned (m_num).
struct IdlePetSkillData {
  std::int32_t m_id = 1;  // at least 1, unique in the catalogue
  std::string m_name;
  std::string m_icon;
  PetSkillQuality m_qua = PetSkillQuality::ChuJi;
  PetIns m_ins = PetIns::Speed;
  std::int32_t value = 0;  // what one learned skill adds to m_ins
  std::int32_t m_num = 0;  // books owned; saved

  // Diamonds to learn it: 50, 100, 150, 200 by quality; 0 for anything else.
  [[nodiscard]] std::int32_t GetNeedDiamonds() const;
  [[nodiscard]] IdleColor GetColor() const;
};

class IdlePetData {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr std::int32_t kSlotLocked = -1;
  static constexpr std::int32_t kSlotEmpty = 0;
  static constexpr std::int32_t kLastLv = 499;     // IsMaxLv from here on
  static constexpr std::int32_t kUnlockStep = 25;  // a level that unlocks slots

  // Generates a new pet: level 1, random kind, quality (`qua` unless None), aptitudes, all
  // slots locked.
  void Init(IdlePetQuality qua);
  void RandomType();
  // Draws a quality (60/25/14/0.8/0.2 %); the draw always happens, `qua` other than None wins.
  void RandomQuality(IdlePetQuality qua);
  // Draws the four aptitudes from the quality's ranges: growth, strength, agility, technique.
  void RandomValue();

  // Current attributes (single precision). Each getter stores its quality's base value into
  // the matching m_base* field first; a quality outside 1..5 uses what the field holds.
  [[nodiscard]] float GetAtk();
  [[nodiscard]] float GetBj();     // percent
  [[nodiscard]] float GetBjVal();  // percent
  [[nodiscard]] float GetSpeed();  // animation speed of the pet's figure
  [[nodiscard]] float GetBaseSpeed() const;
  // Damage of one hit, truncated; negative when critical.
  [[nodiscard]] std::int32_t GetDamage();
  // Projectiles per shot.
  [[nodiscard]] std::int32_t GetNum() const;
  // Sum of the values of the learned skills raising `type` (looked up in the roster's
  // catalogue).
  [[nodiscard]] std::int32_t GetSkillIns(PetIns type) const;

  // One level up; reaching a multiple of 25 unlocks the lowest locked slot, and half of the
  // time the one after it.
  void LvUp();
  [[nodiscard]] bool IsMaxLv() const { return m_lv >= kLastLv; }
  // Gold for the next level: 22 x the plain arrow's price at this level (saturating).
  [[nodiscard]] std::int32_t GetlvNum() const;

  [[nodiscard]] bool CanUnlock() const;     // some slot is unlocked and empty
  [[nodiscard]] bool CanLearnSkll() const;  // some slot is unlocked
  // Stores `skillid` in a slot (Algorithms of the skill rules). False, nothing changed, when no
  // slot is unlocked or `skillid` is not positive.
  bool LearnSkill(std::int32_t skillid);
  [[nodiscard]] const std::array<std::int32_t, kSlotCount>& GetAllSkill() const { return m_skills; }

  // Rebirth: level 1, every slot locked (learned skills are lost).
  void ChongSheng();
  // Refine: growth drawn again from the quality's range.
  void ReserJh();
  // Whether growth and the three aptitudes lie where the game can put them for this quality
  // (its draw ranges, the store-review pet included); the save loader refuses other values.
  [[nodiscard]] bool AptitudesPossible() const;
  [[nodiscard]] std::int32_t GetRefresNum() const;  // essence for one refine
  [[nodiscard]] std::int32_t GetFenNum() const;     // essence for breaking the pet down

  [[nodiscard]] std::int32_t GetCjZjMin() const;
  [[nodiscard]] std::int32_t GetCjZjMax() const;
  [[nodiscard]] std::int32_t GetAtkZjMin() const;
  [[nodiscard]] std::int32_t GetAtkZjMax() const;
  [[nodiscard]] std::int32_t GetBjZjMin() const;
  [[nodiscard]] std::int32_t GetBjZjMax() const;
  [[nodiscard]] std::int32_t GetBjValZjMin() const;
  [[nodiscard]] std::int32_t GetBjValZjMax() const;
  [[nodiscard]] std::int32_t GetCjZj() const { return m_cj; }
  [[nodiscard]] std::int32_t GetAtkZj() const { return m_atkZj; }
  [[nodiscard]] std::int32_t GetBjZj() const { return m_bjZj; }
  [[nodiscard]] std::int32_t GetBjValZj() const { return m_bjValZj; }
  [[nodiscard]] std::int32_t GetLv() const { return m_lv; }
  [[nodiscard]] PetType GetType() const { return m_type; }

  [[nodiscard]] std::string GetName() const;
  [[nodiscard]] std::string GetDes() const;
  [[nodiscard]] std::string GetPetQualityDes() const;
  [[nodiscard]] IdleColor GetPetQualityColr() const;

  void SetIsUnlock(bool v) { m_isUnlcok = v; }

  std::int32_t m_lv = 1;
  PetType m_type = PetType::FeiLong;
  IdlePetQuality m_quality = IdlePetQuality::None;
  std::int32_t m_atk = 0;
  std::int32_t m_bj = 0;
  std::int32_t m_bjRate = 0;
  std::int32_t m_speed = 0;
  bool m_isBattle = false;
  std::int32_t m_baseAtk = 0;
  std::int32_t m_baseBj = 0;
  std::int32_t m_baseBjValue = 0;
  std::int32_t m_baseSpeed = 0;
  std::int32_t m_cj = 0;       // growth (成长)
  std::int32_t m_atkZj = 0;    // strength (力量): attack
  std::int32_t m_bjZj = 0;     // agility (敏捷): crit rate and crit damage
  std::int32_t m_bjValZj = 0;  // technique (技巧): attack speed
  std::array<std::int32_t, kSlotCount> m_skills{-1, -1, -1, -1, -1, -1, -1, -1};
  bool m_isUnlcok = false;
};

}  // namespace game
