/*
 * Gives objects their identity and liveness record, and routes destruction and scene keeping
 * through the current World. The destructor clears the shared flag, which empties any Ref still
 * pointing here; the record itself is freed by its last holder.
 */
#include "engine/core/object.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Starts at 1, so 0 is never handed out as an id.
std::int64_t g_nextId = 1;
}

Object::Object(std::string name) : name_(std::move(name)), id_(g_nextId++), life_(detail::LifeLink::Fresh()) {}

// Sharing the other's record would tie this object's handles to the wrong lifetime.
Object::Object(const Object& other) : name_(other.name_), id_(g_nextId++), life_(detail::LifeLink::Fresh()) {}

Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  World::Current().RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  World& w = World::Current();
  w.DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject& obj) {
  if (obj.isTemplate() || obj.destroying_) return;
  if (obj.transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: \"" + obj.name() + "\"");
    return;
  }
  World& w = World::Current();
  if (obj.scene() == &w.keptScene()) return;
  w.RemoveRoot(obj);
  w.AddRoot(w.keptScene(), obj);
  // Each object stores its own scene pointer, so moving the root alone would leave its descendants
  // naming the old scene.
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->scene_ = &w.keptScene();
    for (std::size_t i = 0; i < go->transform().childCount(); ++i)
      stack.push_back(&go->transform().GetChild(i)->gameObject());
  }
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent) {
  return GameObject::Instantiate(original, parent);
}

}  // namespace engine
