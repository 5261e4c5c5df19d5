#pragma once
// Per-scene singleton component: GetInstance() gives the T found in the loaded scenes, or
// creates a root object "(singleton)" + T's short name with a T on it (kept across scene
// loads by Initilize). The instance is held by a weak handle, so after its object is gone the
// next call finds or creates another. Write T as
//   class IdleManager : public engine::Behaviour<IdleManager, infra::SingletonBehavior<IdleManager>>
// Main thread (the lock only makes a simultaneous first creation safe).

#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "infra/type_name.h"

namespace infra {

template <class T>
class SingletonBehavior : public engine::Component {
 public:
  [[nodiscard]] static T& GetInstance() {
    if (T* existing = _instance.get()) return *existing;  // main thread: no lock once it exists
    std::lock_guard lock(_lock_obj);
    if (T* existing = _instance.get()) return *existing;
    if (T* found = engine::Object::FindObjectOfType<T>()) {
      _instance.Reset(found);
      return *found;
    }
    engine::GameObject& go = engine::GameObject::Create(SingletonObjectName());
    T& created = go.AddComponent<T>();
    _instance.Reset(&created);
    created.Initilize();
    return created;
  }
  [[nodiscard]] static T& Instance() { return GetInstance(); }
  // The current instance without looking or creating; null when there is none.
  [[nodiscard]] static T* Existing() { return _instance.get(); }

  // "(singleton)" + the type's short name.
  [[nodiscard]] static std::string SingletonObjectName() { return "(singleton)" + ShortTypeName(typeid(T)); }

  // Keeps the instance's object across scene loads when it is a root object.
  virtual void Initilize() {
    if (!transform().parent()) engine::Object::DontDestroyOnLoad(gameObject());
  }

 protected:
  SingletonBehavior() = default;
  SingletonBehavior(const SingletonBehavior&) = default;

 private:
  static inline engine::Ref<T> _instance;
  // Recursive: T's Awake may ask for the instance while it is being created.
  static inline std::recursive_mutex _lock_obj;
};

}  // namespace infra
