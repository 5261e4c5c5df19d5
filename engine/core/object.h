#pragma once
// Base of everything that lives in the scene (objects and components), and the weak handle
// Ref<T> that tells whether such a thing still exists. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class GameObject;
class Transform;
class Component;

namespace detail {
// Shared between an object and its handles; `alive` is cleared when the object is freed.
struct Liveness {
  bool alive = true;
  std::uint32_t holders = 1;
};

// Counted link to a Liveness. The count is not atomic: objects and their handles live on the
// main thread only.
class LifeLink {
 public:
  LifeLink() = default;
  static LifeLink Fresh() { return LifeLink(new Liveness); }
  LifeLink(const LifeLink& o) noexcept : life_(o.life_) {
    if (life_) ++life_->holders;
  }
  LifeLink(LifeLink&& o) noexcept : life_(o.life_) { o.life_ = nullptr; }
  LifeLink& operator=(LifeLink o) noexcept {
    std::swap(life_, o.life_);
    return *this;
  }
  ~LifeLink() {
    if (life_ && --life_->holders == 0) delete life_;
  }
  [[nodiscard]] Liveness* get() const { return life_; }
  Liveness* operator->() const { return life_; }
  explicit operator bool() const { return life_ != nullptr; }

 private:
  explicit LifeLink(Liveness* life) : life_(life) {}
  Liveness* life_ = nullptr;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique per process, never reused.
  [[nodiscard]] std::int64_t instanceId() const { return id_; }

  // --- Scene-wide operations of the current world (see engine/core/world.h) ---

  // Removes an object (with its children) or a component at the end of the current frame;
  // this frame's callbacks still run. With a delay: at the end of the first frame at least
  // `delaySeconds` of game time later. Null is ignored.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  static void Destroy(Object& obj, float delaySeconds = 0.0f) { Destroy(&obj, delaySeconds); }
  // Removes at once (OnDisable/OnDestroy run now). For tests and tools; never call it on an
  // object whose callback is running.
  static void DestroyImmediate(Object* obj);
  static void DestroyImmediate(Object& obj) { DestroyImmediate(&obj); }
  // Keeps a root object (and its children) alive across scene loads. A non-root object is
  // refused with a warning.
  static void DontDestroyOnLoad(GameObject& obj);

  // Deep copy of `original` with its children and components (see GameObject::Instantiate).
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Copies the component's object and returns the matching component of the copy.
  template <class T>
  requires std::is_base_of_v<Component, T>
  static T& Instantiate(const T& original, Transform* parent = nullptr);

  // First component of type T on an object of the loaded scenes (the active scene and the
  // kept-alive objects), in hierarchy order; active objects and enabled components only unless
  // includeInactive. Null when none.
  template <class T>
  [[nodiscard]] static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  [[nodiscard]] static std::size_t CountObjectsOfType(bool includeInactive = false);

 protected:
  explicit Object(std::string name = {});
  // A copy is a new object: same name, new identity, no handles.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

 private:
  template <class T>
  friend class Ref;
  std::string name_;
  std::int64_t id_ = 0;
  detail::LifeLink life_;
};

// Weak handle to an Object (GameObject or component). Becomes empty when the object is freed
// (at the end of the frame of a Destroy), so code never holds a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}        // NOLINT(google-explicit-constructor)
  Ref(T* obj) { Reset(obj); }   // NOLINT(google-explicit-constructor)
  Ref(T& obj) { Reset(&obj); }  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  // The object, or null once it has been freed (or when the handle is empty).
  [[nodiscard]] T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  [[nodiscard]] bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void Reset(T* obj = nullptr) {
    ptr_ = obj;
    life_ = obj ? static_cast<const Object*>(obj)->life_ : detail::LifeLink();
  }
  // Same target (two handles of freed objects compare equal only if they named the same one).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return life_.get() == o.life_.get();
  }
  bool operator==(const T* o) const { return get() == o; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  detail::LifeLink life_;
};

}  // namespace engine
