/*
 * Hands out copies of a scene object from a pool named after that object, and takes them back. For
 * finds or creates the pool through the manager, and Adopt then points it at the given template
 * and limit. Get and GetUnder both take a waiting copy or make one and mark it as pooled; Get also
 * places and activates it, while GetUnder leaves activation to the caller. ReturnOrDestroy goes
 * the other way, from an object's marker to its pool.
 */
#include "infra/scene_object_pool.h"

#include "infra/object_pool_info.h"
#include "infra/object_pool_manager.h"

namespace infra {

SceneObjectPool* SceneObjectPool::Adopt(SceneObjectPool* pool, const engine::GameObject& templateObject, int maxCount) {
  if (pool) {
    // Pools are keyed by name, so two templates with the same name share one pool, and the one
    // asked for last becomes its template.
    if (pool->Template() != &templateObject) pool->SetTemplate(const_cast<engine::GameObject*>(&templateObject));
    pool->SetMaxCount(maxCount);
  }
  return pool;
}

SceneObjectPool* SceneObjectPool::For(const engine::GameObject& templateObject, int maxCount) {
  ObjectPoolManager* manager = ObjectPoolManager::Instance();
  return Adopt(manager ? manager->CreatObjectPool<SceneObjectPool>(templateObject.name()) : nullptr, templateObject,
               maxCount);
}

SceneObjectPool* SceneObjectPool::For(const engine::GameObject& templateObject, int maxCount,
                                      PoolSlot<SceneObjectPool>& slot) {
  ObjectPoolManager* manager = ObjectPoolManager::Instance();
  // The slot saves only the search by name; template and limit are still applied on each call.
  return Adopt(manager ? manager->CreatObjectPool(templateObject.name(), slot) : nullptr, templateObject, maxCount);
}

void SceneObjectPool::ReturnOrDestroy(engine::GameObject& obj) {
  ObjectPoolManager* manager = ObjectPoolManager::Instance();
  auto* info = obj.GetComponent<ObjectPoolInfo>();
  // An object without a marker, or whose pool is gone, has nowhere to wait and is destroyed.
  if (BaseObjectPool* pool = manager && info ? info->Pool(*manager) : nullptr) {
    pool->Remove(&obj);
  } else {
    engine::Object::Destroy(&obj);
  }
}

engine::GameObject* SceneObjectPool::Get(engine::Vector3 position, engine::Quaternion rotation, float lifetime) {
  // A negative lifetime is refused before a copy is taken; 0 is accepted and means no timed
  // return.
  if (lifetime < 0.0f) return nullptr;
  engine::GameObject* obj = TakeOrMake([&](const engine::GameObject& t) -> engine::GameObject& {
    engine::GameObject& copy = engine::GameObject::Instantiate(t, position, rotation);
    copy.SetActive(false);  // the marker gets its lifetime before its first activation
    return copy;
  });
  if (!obj) return nullptr;
  // Must come before SetActive, because the marker's OnEnable reads the lifetime and starts the
  // timer there.
  MarkPooled(*obj, lifetime);
  // A reused copy still has the place of its last use, so both values are set again before it is
  // activated.
  obj->transform().SetPosition(position);
  obj->transform().SetRotation(rotation);
  obj->SetActive(true);
  return obj;
}

engine::GameObject* SceneObjectPool::Get(engine::Vector3 position, float lifetime) {
  const engine::GameObject* t = m_template.get();
  return Get(position, t ? t->transform().rotation() : engine::Quaternion::identity(), lifetime);
}

engine::GameObject* SceneObjectPool::GetUnder(engine::Transform& parent) {
  engine::GameObject* obj = TakeOrMake([&](const engine::GameObject& t) -> engine::GameObject& {
    engine::GameObject& copy = engine::GameObject::Instantiate(t, &parent);
    copy.SetActive(false);
    return copy;
  });
  if (!obj) return nullptr;
  // A new copy was already made under the parent; only a reused one needs moving.
  if (obj->transform().parent() != &parent) obj->transform().SetParent(&parent, false);
  // Lifetime 0 starts no timer, so the copy stays out until it is returned explicitly.
  MarkPooled(*obj, 0.0f);
  return obj;
}

void SceneObjectPool::Remove(engine::GameObject* obj) {
  // Runs first because the test below looks at its result: only an object now at the back of the
  // queue is detached.
  BaseObjectPool::Remove(obj);
  // A copy that now waits becomes a root, as a new copy is made.
  if (obj && !m_queue.empty() && m_queue.back().ref.get() == obj && obj->transform().parent())
    obj->transform().SetParent(nullptr);
}

}  // namespace infra
