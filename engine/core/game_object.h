#pragma once
// A scene object: name, tag, active flag, one Transform, its components and (through the
// Transform) its children. Objects are created into the current world's active scene and are
// owned by the world; user code holds raw pointers only inside a frame, Ref<GameObject> across
// frames. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/detail/component_cast.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
 public:
  // A new active object in the active scene of the current world, under `parent` when given
  // (then in the parent's scene).
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // A template object: kept by the world outside every scene (survives scene loads), never
  // called back, never found by Find; Instantiate it to get live copies. Children created under
  // a template are templates too.
  static GameObject& CreateTemplate(std::string name);
  // The first active object with that name in the loaded scenes (hierarchy order). A name with
  // '/' is a path from a root object ("Canvas/属性/攻速"). Null when none.
  [[nodiscard]] static GameObject* Find(std::string_view name);
  // Active objects with that tag.
  [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Deep copy of `original`, its children and components (each through Component::Clone).
  // Under `parent` the copy keeps the original's local placement; without one it becomes a
  // root at the original's world placement. The copy's name is the original's + "(Clone)"
  // (children keep their names). References between components/objects inside the copied
  // subtree keep pointing to the originals. The copy gets Awake/OnEnable at once if active.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);

  ~GameObject() override;

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag / effective flag (own flag of this object and every parent).
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const;
  // Calls OnEnable/OnDisable on every component whose state changes, children included.
  void SetActive(bool active);

  // The scene the object belongs to; null for templates.
  [[nodiscard]] Scene* scene() const { return scene_; }
  [[nodiscard]] bool isTemplate() const { return isTemplate_; }

  // Adds a T built from `args`; Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // First component of type T (or derived from T) on this object; null when none.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    const void* key = &detail::kTypeKey<T>;
    if (lastFound_.key == key && !lastFound_.component->destroying_)
      return static_cast<T*>(const_cast<void*>(lastFound_.found));
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (T* t = detail::CachedCast<T>(c.get())) {
        lastFound_ = {key, c.get(), t};
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_)
        if (T* t = detail::CachedCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first; inactive objects only if asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](Component& c) {
      found = detail::CachedCast<T>(&c);
      return found == nullptr;
    });
    return found;
  }
  [[nodiscard]] std::size_t componentCount() const { return components_.size(); }
  // Whether a component here overrides one of the trigger callbacks in `triggerBits`
  // (kTriggerEnterCallback, ...; Component::OverriddenCallbacks).
  [[nodiscard]] bool hasTriggerHandlers(std::uint8_t triggerBits = kTriggerCallbacks) const {
    return ((triggerBits & kTriggerEnterCallback) && triggerHandlers_[0] > 0) ||
           ((triggerBits & kTriggerStayCallback) && triggerHandlers_[1] > 0) ||
           ((triggerBits & kTriggerExitCallback) && triggerHandlers_[2] > 0);
  }
  // The same for one kind: 0 enter, 1 stay, 2 exit.
  [[nodiscard]] bool hasTriggerHandlersOfKind(std::size_t kind) const { return triggerHandlers_[kind] > 0; }
  [[nodiscard]] Component* GetComponentAt(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }

  // Calls `visit` on every live component of this object and its descendants (depth-first,
  // skipping inactive objects unless includeInactive) until it returns false.
  template <class F>
  void VisitSubtree(bool includeInactive, F&& visit) const {
    if (includeInactive || activeInHierarchy()) Walk(*this, includeInactive, visit);
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Object;
  GameObject(std::string name, World& world);

  // Attaches; with `activate`, Awake/OnEnable run at once when the object is active.
  void Attach(std::unique_ptr<Component> component, bool activate = true);
  static GameObject& InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                     const Quaternion* rotation);
  // Copies a subtree without waking it.
  static GameObject& CopyShell(World& w, const GameObject& src, Transform* parent);
  bool VisitSubtreeImpl(bool includeInactive, const std::function<bool(Component&)>& visit) const;
  // Depth-first from `go`; false once `visit` returned false.
  template <class F>
  static bool Walk(const GameObject& go, bool includeInactive, F& visit) {
    if (go.destroying_ || (!includeInactive && !go.activeSelf_)) return true;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      if (!c.destroying_ && !visit(c)) return false;
    }
    for (std::size_t i = 0; i < go.transform_.children_.size(); ++i)
      if (!Walk(go.transform_.children_[i]->gameObject(), includeInactive, visit)) return false;
    return true;
  }

  World* world_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  std::size_t worldIndex_ = 0;
  // The last GetComponent answer: still the first match while that component lives, since
  // components are only appended (a removal clears it) and others only stop counting.
  struct LastFound {
    const void* key = nullptr;  // &detail::kTypeKey<T>
    const Component* component = nullptr;
    const void* found = nullptr;  // the component as a T
  };
  mutable LastFound lastFound_;
  // Components overriding OnTriggerEnter, OnTriggerStay, OnTriggerExit.
  std::uint32_t triggerHandlers_[3] = {0, 0, 0};
  void CountTriggerHandlers(const Component& c, int delta);
};

// --- Template members declared earlier ---

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T& Object::Instantiate(const T& original, Transform* parent) {
  const GameObject& src = original.gameObject();
  std::size_t index = 0;
  while (src.GetComponentAt(index) != &original) ++index;
  GameObject& copy = GameObject::Instantiate(src, parent);
  return static_cast<T&>(*copy.GetComponentAt(index));
}

namespace detail {
// Visits every component of the loaded scenes (active scene, then kept-alive objects).
void VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit);
}  // namespace detail

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::VisitLoadedComponents(includeInactive, [&](Component& c) {
    if (!includeInactive && !c.enabled()) return true;
    found = detail::CachedCast<T>(&c);
    return found == nullptr;
  });
  return found;
}

template <class T>
std::size_t Object::CountObjectsOfType(bool includeInactive) {
  std::size_t n = 0;
  detail::VisitLoadedComponents(includeInactive, [&](Component& c) {
    if ((includeInactive || c.enabled()) && detail::CachedCast<T>(&c) != nullptr) ++n;
    return true;
  });
  return n;
}

}  // namespace engine
