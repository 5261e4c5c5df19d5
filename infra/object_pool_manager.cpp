/*
 * Routes gets and returns to pools by name, and owns both the pools and the root object they sit
 * under. The root is made on first need, and made again if it was destroyed.
 */
#include "infra/object_pool_manager.h"

namespace infra {

engine::GameObject& ObjectPoolManager::Root() {
  if (engine::GameObject* root = m_allPool.get()) return *root;
  // Under the manager's object, so the pools live as long as the manager does.
  engine::GameObject& root = engine::GameObject::Create("AllPool", &transform());
  m_allPool.Reset(&root);
  return root;
}

engine::GameObject* ObjectPoolManager::GetObject(const std::string& poolName, engine::Vector3 position,
                                                 float lifeTime) {
  BaseObjectPool* pool = FindPool(poolName);
  return pool ? pool->Get(position, lifeTime) : nullptr;
}

void ObjectPoolManager::RemoveObject(const std::string& poolName, engine::GameObject* go) {
  if (BaseObjectPool* pool = FindPool(poolName)) pool->Remove(go);
}

BaseObjectPool* ObjectPoolManager::FindPool(const std::string& poolName) const {
  const auto it = m_poolDic.find(poolName);
  return it == m_poolDic.end() ? nullptr : it->second.get();
}

void ObjectPoolManager::Destroy() {
  m_poolDic.clear();
  // Slots hold raw pool pointers; a new generation makes them stop matching, so the next lookup
  // searches the map instead of using a pointer to a deleted pool.
  ++m_generation;
  if (engine::GameObject* root = m_allPool.get()) engine::Object::Destroy(root);
  // Lets the next pool start with a fresh root.
  m_allPool.Reset();
}

}  // namespace infra
