#pragma once
// Singleton component on an object of its own that survives scene loads: Instance() gives the
// T found in the loaded scenes, or creates "(singleton)" + U+00A0 + T's full name with a T on
// it. Once the instance has been destroyed (normally when the application ends) Instance()
// gives null for the rest of that run, so late callers create nothing while shutting down. A
// run is one engine World: the flag is kept per world. Write T as
//   class ObjectPoolManager : public engine::Behaviour<ObjectPoolManager, infra::SingleClass<ObjectPoolManager>>
// and call SingleClass<T>::OnDestroy() from an override of OnDestroy. Main thread.

#include <mutex>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "infra/type_name.h"

namespace infra {

namespace detail {
// Which SingleClass types have lost their instance in this world.
struct SingleClassQuitting : engine::WorldSystem {
  explicit SingleClassQuitting(engine::World&) {}
  std::set<std::type_index> quitting;
};
}  // namespace detail

template <class T>
class SingleClass : public engine::Component {
 public:
  [[nodiscard]] static T* Instance() {
    // The instance taken in this world and not destroyed: this world cannot be quitting, since
    // only that instance's OnDestroy marks it.
    if (T* held = _instance.get(); held && _world == engine::World::CurrentOrNull() && !held->SingleClass::m_ended)
      return held;
    if (applicationIsQuitting()) return nullptr;
    std::lock_guard lock(_lock);
    if (!_instance.get()) {
      T* found = engine::Object::FindObjectOfType<T>();
      if (!found && engine::Object::CountObjectsOfType<T>() < 2) {
        engine::GameObject& go = engine::GameObject::Create(SingletonObjectName());
        found = &go.AddComponent<T>();
        engine::Object::DontDestroyOnLoad(go);
      }
      _instance.Reset(found);
      _world = engine::World::CurrentOrNull();
    }
    return _instance.get();
  }

  // True once the instance of this world was destroyed.
  [[nodiscard]] static bool applicationIsQuitting() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return true;
    const auto* state = world->FindService<detail::SingleClassQuitting>();
    return state && state->quitting.count(std::type_index(typeid(T))) != 0;
  }

  // "(singleton)" + U+00A0 + the type's full name.
  [[nodiscard]] static std::string SingletonObjectName() { return "(singleton)\u00A0" + FullTypeName(typeid(T)); }

  void OnDestroy() override {
    if (_instance.get() != static_cast<T*>(this)) return;
    m_ended = true;
    if (engine::World* world = engine::World::CurrentOrNull())
      world->Service<detail::SingleClassQuitting>().quitting.insert(std::type_index(typeid(T)));
  }

 protected:
  SingleClass() = default;
  SingleClass(const SingleClass& other) : engine::Component(other) {}  // a copy is no ended instance

 private:
  static inline engine::Ref<T> _instance;
  static inline engine::World* _world = nullptr;  // where _instance was taken
  static inline std::recursive_mutex _lock;
  bool m_ended = false;  // OnDestroy ran while this was the instance
};

}  // namespace infra
