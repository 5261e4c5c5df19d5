#pragma once
// Put on every object a BaseObjectPool hands out: returns the object to its pool by itself
// `lifetime` seconds after it becomes active (0 or less: never). The delay is fixed at the
// first activation; later lifetimes only decide whether the return runs (after one frame when
// the first activation had none). Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "infra/pool_slot.h"

namespace infra {

class BaseObjectPool;

class ObjectPoolInfo : public engine::Behaviour<ObjectPoolInfo> {
 public:
  std::string poolName;
  float lifetime = 0.0f;

  void OnEnable() override;

  // The fixed delay; 0 until fixed or when the first activation had no positive lifetime.
  [[nodiscard]] float WaitTime() const { return m_waitTime; }
  // The pool named poolName in `manager`; null when it has none.
  [[nodiscard]] BaseObjectPool* Pool(ObjectPoolManager& manager);

 private:
  engine::Routine ReturnAfterLifetime(float delay);

  float m_waitTime = 0.0f;
  bool m_waitFixed = false;
  PoolSlot<BaseObjectPool> m_pool;
};

}  // namespace infra
