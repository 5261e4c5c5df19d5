#pragma once
// PlayerManager (field mode): the shooter's level, experience and shown attributes.
// Per-scene singleton; main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "infra/singleton_behavior.h"

namespace game {

class PlayerManager : public engine::Behaviour<PlayerManager, infra::SingletonBehavior<PlayerManager>> {
 public:
  float m_lev = 0.0f;
  float m_atk = 0.0f;
  float m_atkSpeed = 0.0f;
  float m_bjRate = 0.0f;
  float m_bjImpro = 0.0f;
  float m_shuiAtk = 0.0f;
  float m_huoAtk = 0.0f;
  float m_leiAtk = 0.0f;
  float m_curExp = 0.0f;
  float m_tarExp = 0.0f;

  // Experience the next level needs: 20 + 20 × level.
  [[nodiscard]] float GetTarExp() const;
  // Adds experience; at most one level per call, the excess carries over.
  void AddExp(float value);
  // "level(current/target)" in the default float form.
  [[nodiscard]] std::string GetLevStr() const;
  [[nodiscard]] float GetAtkStr() const { return m_atk + 10.0f * m_lev; }
  [[nodiscard]] float GetAtkSpeedStr() const { return m_atkSpeed; }
  [[nodiscard]] float GetAtkBjStr() const { return m_bjRate; }
  [[nodiscard]] float GetBjImproStr() const { return m_bjImpro; }
  [[nodiscard]] float GetHuoAtkStr() const { return m_huoAtk; }
  [[nodiscard]] float GetLeiAtkStr() const { return m_leiAtk; }
  [[nodiscard]] float GetShuiAtkStr() const { return m_shuiAtk; }
  [[nodiscard]] engine::Vector3 GetSpanPos() const { return engine::Vector3::zero(); }
};

}  // namespace game
