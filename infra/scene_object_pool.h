#pragma once
// A pool whose copies live in the active scene like plain copies of the template: a new copy is
// made with Instantiate(template, position, rotation) as a root object, and a copy taken back
// becomes an inactive root again, so the copies go with the scene and a reused copy is placed
// exactly as a new one would be. Main thread only.

#include "engine/core/math.h"
#include "infra/base_object_pool.h"
#include "infra/pool_slot.h"

namespace infra {

class SceneObjectPool : public BaseObjectPool {
 public:
  // The pool of the pool manager named after `templateObject`, made when there is none, with
  // that template and `maxCount`. Null when there is no manager or the name holds another kind.
  static SceneObjectPool* For(const engine::GameObject& templateObject, int maxCount);
  // For, remembering the pool in `slot` for the next call.
  static SceneObjectPool* For(const engine::GameObject& templateObject, int maxCount, PoolSlot<SceneObjectPool>& slot);
  // Back to the pool named by the object's ObjectPoolInfo; destroyed when it has none or that
  // pool is gone.
  static void ReturnOrDestroy(engine::GameObject& obj);

  engine::GameObject* Get(engine::Vector3 position, float lifetime) override;
  // Get, turned to `rotation` before it becomes active.
  engine::GameObject* Get(engine::Vector3 position, engine::Quaternion rotation, float lifetime);
  // An inactive copy under `parent`: a new one keeps the template's local placement, a reused
  // one its own. The caller places and activates it. Null when there is no template (logged).
  engine::GameObject* GetUnder(engine::Transform& parent);
  // Taken back as an inactive root (or destroyed when more than maxCount already wait).
  void Remove(engine::GameObject* obj) override;

 private:
  // Takes `templateObject` and `maxCount` (null stays null).
  static SceneObjectPool* Adopt(SceneObjectPool* pool, const engine::GameObject& templateObject, int maxCount);
};

}  // namespace infra
