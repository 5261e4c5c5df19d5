#pragma once
// The two-counter wallet of the simpler field mode: money and wood.
// Per-scene singleton; main thread.

#include <cstdint>
#include "infra/singleton_behavior.h"

namespace game {

enum class ResType : std::int32_t { Money = 1, Wood = 2 };

class ResManager : public engine::Behaviour<ResManager, infra::SingletonBehavior<ResManager>> {
 public:
  [[nodiscard]] std::int32_t GetMoney() const { return m_curMoney; }
  [[nodiscard]] std::int32_t GetWood() const { return m_curWood; }
  // Money adds to the money counter, any other type to wood (saturating).
  void AddRes(ResType type, std::int32_t num);

  std::int32_t m_curMoney = 0;
  std::int32_t m_curWood = 0;
};

}  // namespace game
