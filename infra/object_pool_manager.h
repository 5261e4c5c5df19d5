#pragma once
// The registry of named object pools, on its own object that survives scene loads: each pool
// gets a child object named after it under the root "AllPool". Main thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "infra/base_object_pool.h"
#include "infra/pool_slot.h"
#include "infra/single_class.h"
#include "infra/type_name.h"

namespace infra {

class ObjectPoolManager : public engine::Behaviour<ObjectPoolManager, SingleClass<ObjectPoolManager>> {
 public:
  ObjectPoolManager() = default;
  // A copy of the manager's object holds no pools.
  ObjectPoolManager(const ObjectPoolManager& other) : Behaviour(other) {}

  // The pool of that name; a new T (Init with a new child object) when there is none. Null,
  // with an error logged, when the existing pool is not a T.
  template <class T>
  T* CreatObjectPool(const std::string& poolName) {
    if (const auto it = m_poolDic.find(poolName); it != m_poolDic.end()) {
      T* existing = dynamic_cast<T*>(it->second.get());
      if (!existing) engine::Debug::LogError("object pool " + poolName + " is not a " + FullTypeName(typeid(T)));
      return existing;
    }
    engine::GameObject& child = engine::GameObject::Create(poolName, &Root().transform());
    auto pool = std::make_unique<T>();
    T& ref = *pool;
    ref.Init(poolName, &child.transform());
    m_poolDic.emplace(poolName, std::move(pool));
    return &ref;
  }

  // CreatObjectPool remembering its pool in `slot` (a failed lookup is not remembered).
  template <class T>
  T* CreatObjectPool(const std::string& poolName, PoolSlot<T>& slot) {
    if (Holds(slot, poolName)) return slot.pool;
    T* pool = CreatObjectPool<T>(poolName);
    Keep(slot, poolName, pool);
    return pool;
  }
  // The pool of that name when it is a T, remembered in `slot`; null otherwise.
  template <class T>
  T* FindPool(const std::string& poolName, PoolSlot<T>& slot) {
    if (Holds(slot, poolName)) return slot.pool;
    T* pool = dynamic_cast<T*>(FindPool(poolName));
    Keep(slot, poolName, pool);
    return pool;
  }

  // Get of that pool; null for a name without a pool.
  engine::GameObject* GetObject(const std::string& poolName, engine::Vector3 position, float lifeTime);
  // Remove of that pool; nothing for a name without a pool.
  void RemoveObject(const std::string& poolName, engine::GameObject* go);
  [[nodiscard]] int GetPoolCount() const { return static_cast<int>(m_poolDic.size()); }
  [[nodiscard]] BaseObjectPool* FindPool(const std::string& poolName) const;
  // Forgets every pool and removes the pool root.
  void Destroy();

  // The pool root, null until the first pool.
  [[nodiscard]] engine::GameObject* AllPool() const { return m_allPool.get(); }

 private:
  engine::GameObject& Root();
  template <class T>
  [[nodiscard]] bool Holds(const PoolSlot<T>& slot, const std::string& poolName) const {
    return slot.pool != nullptr && slot.manager.get() == this && slot.generation == m_generation &&
           slot.name == poolName;
  }
  template <class T>
  void Keep(PoolSlot<T>& slot, const std::string& poolName, T* pool) {
    if (pool == nullptr) return;
    slot.manager.Reset(this);
    slot.generation = m_generation;
    slot.name = poolName;
    slot.pool = pool;
  }

  std::map<std::string, std::unique_ptr<BaseObjectPool>> m_poolDic;
  engine::Ref<engine::GameObject> m_allPool;
  std::uint64_t m_generation = 0;  // counts the times the pools were dropped
};

}  // namespace infra
