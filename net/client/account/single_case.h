#pragma once
// SingleCase<T>: a static slot for the one scene component of type T. Instance() gives the
// stored component, or (when the slot is empty or its object was destroyed) the first live T
// in the loaded scenes, stored from then on. Write T as
//   class ClientManager : public engine::Behaviour<ClientManager, net::account::SingleCase<ClientManager>>
// Main thread.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace net::account {

template <class T>
class SingleCase : public engine::Component {
 public:
  // Null when there is no live T.
  [[nodiscard]] static T* Instance() {
    if (T* stored = instance.get()) return stored;
    instance.Reset(engine::Object::FindObjectOfType<T>());
    return instance.get();
  }
  static void SetInstance(T* value) { instance.Reset(value); }
  // What the slot holds, without looking; null when empty or destroyed.
  [[nodiscard]] static T* Stored() { return instance.get(); }

 protected:
  SingleCase() = default;
  SingleCase(const SingleCase&) = default;

 private:
  static inline engine::Ref<T> instance;
};

}  // namespace net::account
