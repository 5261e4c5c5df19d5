/*
 * Keeps queues of inactive copies by template name, hands out the oldest first and takes returned
 * objects in at the back. The queues hold Refs that read as null once their object is destroyed,
 * so such entries are purged before a queue's size or front is used. An object that was handed out
 * is no longer tracked until it is returned.
 */
#include "infra/object_pool.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace infra {

engine::GameObject* ObjectPool::NewCopy(const std::string& templateName) {
  engine::World* world = engine::World::CurrentOrNull();
  engine::GameObject* source = world ? world->FindTemplate(kPrefabFolder + templateName) : nullptr;
  if (!source) {
    engine::Debug::LogError(std::string("ObjectPool: no template ") + kPrefabFolder + templateName);
    return nullptr;
  }
  engine::GameObject& copy = engine::GameObject::Instantiate(*source);
  copy.SetActive(false);
  return &copy;
}

void ObjectPool::DropDead(Queue& queue) {
  std::erase_if(queue, [](const engine::Ref<engine::GameObject>& r) { return !r; });
}

void ObjectPool::addPools(const std::string& templateName, int size) {
  if (templateName.empty()) return;
  // Creates the queue even when the template turns out to be missing, so HasQueue is true for the
  // name afterwards.
  Queue& queue = mTemplatePools[templateName];
  DropDead(queue);
  // `size` is the total to have waiting, not the number to add: with 3 waiting and size 5, two
  // copies are made. The signed comparison makes a negative size add nothing.
  while (static_cast<int>(queue.size()) < size) {
    engine::GameObject* copy = NewCopy(templateName);
    if (!copy) return;
    queue.emplace_back(copy);
  }
}

engine::GameObject* ObjectPool::getObject(const std::string& templateName) {
  const auto it = mTemplatePools.find(templateName);
  if (it == mTemplatePools.end()) return nullptr;
  Queue& queue = it->second;
  DropDead(queue);
  if (queue.empty()) return NewCopy(templateName);
  engine::GameObject* obj = queue.front().get();
  queue.pop_front();
  return obj;
}

void ObjectPool::recleObject(const std::string& templateName, engine::GameObject* obj) {
  if (!obj) return;
  Queue& queue = mTemplatePools[templateName];
  DropDead(queue);
  obj->SetActive(false);
  // A second entry for the same object would let two callers receive it at once.
  if (std::any_of(queue.begin(), queue.end(), [obj](const auto& r) { return r.get() == obj; })) return;
  queue.emplace_back(obj);
}

void ObjectPool::clearCall() {
  // Reaches waiting copies only; objects handed out and not returned stay alive.
  for (auto& [name, queue] : mTemplatePools)
    for (auto& ref : queue)
      if (engine::GameObject* obj = ref.get()) engine::Object::Destroy(obj);
  mTemplatePools.clear();
}

std::size_t ObjectPool::QueueCount(const std::string& templateName) {
  const auto it = mTemplatePools.find(templateName);
  if (it == mTemplatePools.end()) return 0;
  DropDead(it->second);
  return it->second.size();
}

}  // namespace infra
