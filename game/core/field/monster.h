#pragma once
// Monster (field mode): hit points, and the money or wood and experience a kill pays.
// Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/res_manager.h"

namespace game {

class HPUI;

class Monster : public engine::Behaviour<Monster> {
 public:
  float m_maxHP = 0.0f;
  float m_curHp = 0.0f;
  std::int32_t m_money = 0;
  std::int32_t m_exp = 0;
  ResType m_resType = ResType::Money;
  engine::Ref<HPUI> m_bloodHud;  // resolved from the children at Awake when unset

  // Full hit points.
  void Awake() override;
  // 0 when the full value is not positive.
  [[nodiscard]] float GetHpRate() const;
  // Loses `hp`; at zero pays the kill once and removes the object at the end of the frame.
  void ReceiveHp(float hp);
  [[nodiscard]] bool IsDead() const { return m_dead; }

 private:
  bool m_dead = false;
};

}  // namespace game
