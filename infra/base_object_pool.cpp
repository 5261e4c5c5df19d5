/*
 * Recycles copies of a template: Get takes a waiting copy or makes one, tags it with the pool's
 * name, places and activates it; Remove deactivates it and queues it again. The queue's references
 * turn empty when an object is destroyed elsewhere, so dead entries can sit in it until skipped or
 * dropped.
 */
#include "infra/base_object_pool.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "infra/object_pool_info.h"

namespace infra {

void BaseObjectPool::Init(const std::string& poolName, engine::Transform* trans) {
  m_poolName = poolName;
  m_trans.Reset(trans ? &trans->gameObject() : nullptr);
}

void BaseObjectPool::DropDeadEntries() {
  std::erase_if(m_queue, [](const Waiting& w) { return !w.ref; });
}

std::size_t BaseObjectPool::QueueCount() {
  DropDeadEntries();
  return m_queue.size();
}

void BaseObjectPool::MarkPooled(engine::GameObject& obj, float lifetime) {
  ObjectPoolInfo* info = obj.GetComponent<ObjectPoolInfo>();
  if (!info) info = &obj.AddComponent<ObjectPoolInfo>();
  info->poolName = m_poolName;
  if (lifetime > 0.0f) info->lifetime = lifetime;
}

engine::GameObject* BaseObjectPool::Get(engine::Vector3 position, float lifetime) {
  // Checked before TakeOrMake, so a refused call uses up no waiting copy.
  if (lifetime < 0.0f) return nullptr;
  engine::GameObject* obj = TakeOrMake([this](const engine::GameObject& t) -> engine::GameObject& {
    engine::GameObject* parent = m_trans.get();
    engine::GameObject& copy = engine::GameObject::Instantiate(t, parent ? &parent->transform() : nullptr);
    copy.SetActive(false);
    return copy;
  });
  if (!obj) return nullptr;
  MarkPooled(*obj, lifetime);
  // Placed while still inactive, so activation happens at the new position.
  obj->transform().SetPosition(position);
  obj->SetActive(true);
  return obj;
}

void BaseObjectPool::Remove(engine::GameObject* obj) {
  if (!obj) return;
  // The address alone is not enough: a dead entry's address may have been reused by a new object,
  // which must still be accepted.
  if (std::any_of(m_queue.begin(), m_queue.end(), [obj](const Waiting& w) { return w.raw == obj && w.ref; })) return;
  // Dead entries are dropped only when they could decide the count.
  if (static_cast<int>(m_queue.size()) > m_maxCount) DropDeadEntries();
  // With m_maxCount at 10, an object arriving while 10 wait is queued as the eleventh; one
  // arriving while 11 wait is destroyed.
  if (static_cast<int>(m_queue.size()) > m_maxCount) {
    engine::Object::Destroy(obj);
    return;
  }
  obj->SetActive(false);
  m_queue.push_back({obj, engine::Ref<engine::GameObject>(obj)});
}

void BaseObjectPool::Destroy() { m_queue.clear(); }

}  // namespace infra
