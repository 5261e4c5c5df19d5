#pragma once
// IdleMonster: a monster of the idle battle. Takes the hits of arrows and pet shots, shows a
// floating damage number per hit, updates its health bar and, at zero hit points, pays the kill
// (gold with bonuses, a kill point, achievements, a rare pet). Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/res_manager.h"
#include "infra/pool_slot.h"

namespace infra {
class SceneObjectPool;
}  // namespace infra

namespace game {

class HPUI;

class IdleMonster : public engine::Behaviour<IdleMonster> {
 public:
  static constexpr const char* kTag = "monster";
  // Child under which damage numbers appear (looked up at Awake; the object itself otherwise).
  static constexpr const char* kTextNodeName = "textNode";
  static constexpr float kNumberSeconds = 0.35f;
  static constexpr int kPooledNumbers = 256;          // damage numbers kept for reuse at most
  static constexpr std::int32_t kPetRoll = 5000;      // draws 0..4999
  static constexpr std::int32_t kPetRollFrom = 4984;  // 16 chances in 5000
  static constexpr std::int32_t kMaxPetsForHatch = 40;

  float m_maxHP = 0.0f;
  float m_curHp = 0.0f;
  std::int32_t m_money = 0;
  std::int32_t m_exp = 0;              // field mode only
  ResType m_resType = ResType::Money;  // field mode only
  engine::Ref<engine::GameObject> textNode;
  engine::Ref<engine::GameObject> textTemplate;  // a template object holding a TextMesh

  void Awake() override;
  // Hides the damage-number template and fills the hit points.
  void Start() override;

  [[nodiscard]] float GetCurHp() const { return m_curHp; }
  [[nodiscard]] float GetMaxHp() const { return m_maxHP; }
  void SetMaxHp(float maxHp) { m_maxHP = maxHp; }
  // Current / full hit points; 0 when the full value is not positive.
  [[nodiscard]] float GetHpRate() const;
  // Dead monsters take no further hits (two projectiles may arrive in the same frame).
  [[nodiscard]] bool IsDead() const { return m_dead; }

  // One hit by the projectile of arrow position `arrowIdx`; `isPet` for a pet shot, which deals
  // the fighting pet's damage when the monster has a health bar.
  void ReceiveHp(std::int32_t arrowIdx, bool isPet);

 private:
  void Die(std::int32_t arrowIdx);
  void ShowDamage(double dmg, bool critical);
  void ReleaseNumbers();
  // The health bar among this object and its children (inactive ones too). Found once and
  // searched again only while there is none or after it left the monster: nothing in the game
  // adds a second bar to a monster.
  HPUI* HealthBar();

  bool m_dead = false;
  engine::Ref<HPUI> m_bar;
  infra::PoolSlot<infra::SceneObjectPool> m_numberPool;
};

}  // namespace game
