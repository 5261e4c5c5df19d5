#pragma once
// A component: behaviour attached to a GameObject, called back by the world's frame loop.
// Write a component as `class Bow : public engine::Behaviour<Bow> { ... };` so that copying
// (Instantiate) works without extra code. Main thread only.
//
// Callbacks, in the order of a frame (see engine/core/world.h for the whole frame):
//   Awake        once, when first attached to an active object (or when it first becomes active)
//   OnEnable     every time it becomes active and enabled (pools rely on it)
//   Start        once, at the start of the first frame after creation, before that frame's Update
//   FixedUpdate  once per physics step (fixed 0.02 s steps)
//   OnTrigger*   after a physics step, when trigger volumes begin/keep/stop touching
//   Update       once per frame
//   OnAnimationEvent  when the object's animator crosses a named event
//   LateUpdate   once per frame, after everything else of the frame
//   OnDisable    every time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when removed (if Awake ran)
// Only active-and-enabled components get Start/Update/FixedUpdate/LateUpdate.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;

// Callbacks a component may override, as bits (Component::OverriddenCallbacks).
inline constexpr std::uint8_t kUpdateCallback = 1;
inline constexpr std::uint8_t kFixedUpdateCallback = 2;
inline constexpr std::uint8_t kLateUpdateCallback = 4;
inline constexpr std::uint8_t kTriggerEnterCallback = 8;
inline constexpr std::uint8_t kTriggerStayCallback = 16;
inline constexpr std::uint8_t kTriggerExitCallback = 32;
inline constexpr std::uint8_t kTriggerCallbacks = kTriggerEnterCallback | kTriggerStayCallback | kTriggerExitCallback;
inline constexpr std::uint8_t kAllCallbacks = 63;

// Identifies a repeating/delayed call started by a component; 0 is "none".
using TimerId = std::uint64_t;

class Component : public Object {
 public:
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const { return *transform_; }
  // A component's name is its object's name, as in the usual engines.
  [[nodiscard]] const std::string& name() const;
  void SetName(std::string name);
  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy of a loaded scene.
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;

  // The deep copy used by Instantiate; Behaviour<Derived> implements it.
  [[nodiscard]] virtual std::unique_ptr<Component> Clone() const = 0;
  // The per-frame and trigger callbacks the component overrides (CallbackBits); the world and
  // the physics step call only those. Behaviour<Derived> answers from Derived's type; any
  // other component is taken to override them all.
  [[nodiscard]] virtual std::uint8_t OverriddenCallbacks() const { return kAllCallbacks; }
  [[nodiscard]] std::uint8_t overriddenCallbacks() const { return callbackBits_; }

  // --- Callbacks (all optional) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnAnimationEvent(std::string_view /*eventName*/) {}

  // For a pooled object coming back into use: Start runs again at the start of the next frame,
  // as for a new component, and until then the component gets no Update, FixedUpdate or
  // LateUpdate. Nothing when Start has not run yet.
  void StartAgainNextFrame();

  // --- Timers (game time) ---
  // Calls `fn` once after `delaySeconds`, then every `intervalSeconds` (an interval of 0 or
  // less calls once). Timers end when the component is destroyed or stops being active and
  // enabled. Returns the timer's id.
  TimerId InvokeRepeating(std::function<void()> fn, float delaySeconds, float intervalSeconds);
  TimerId Invoke(std::function<void()> fn, float delaySeconds);
  // Stops one timer of this component (unknown ids are ignored) / all of them.
  void CancelInvoke(TimerId id);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking() const;

  // --- Routines ---
  // Runs the routine now up to its first wait; it then resumes in the frame's routine phase.
  // Routines end when the component is destroyed or stops being active and enabled; starting
  // one on an inactive component does nothing and returns an empty handle.
  // A routine made from a lambda must not use the lambda's captures after its first wait
  // (the lambda object is gone by then): pass what it needs as parameters.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 protected:
  Component() = default;
  // A copy belongs to no object yet; timers and routines are not copied.
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool callbacksEnabled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  std::uint8_t callbackBits_ = kAllCallbacks;  // OverriddenCallbacks(), noted when attached
  // Timers and routines in the world's lists that name this component (ended ones too, until
  // the list drops them), so a search for its tasks stops once it has seen them all.
  std::uint32_t timerEntries_ = 0;
  std::uint32_t routineEntries_ = 0;
  // Position in each of the world's update lists (Update, FixedUpdate, LateUpdate).
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t updateSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};
};

namespace detail {
// Whether T has its own version of the callback `Member` (one that cannot be named from here
// counts as its own).
template <class T, class Member>
inline constexpr bool kOverrides =
    !std::is_same_v<Member, void (Component::*)()> && !std::is_same_v<Member, void (Component::*)(Collider&)>;
template <class T>
inline constexpr std::uint8_t kOverriddenCallbacks = [] {
  std::uint8_t bits = 0;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::Update)>; }) bits |= kUpdateCallback;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::FixedUpdate)>; }) bits |= kFixedUpdateCallback;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::LateUpdate)>; }) bits |= kLateUpdateCallback;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::OnTriggerEnter)>; }) bits |= kTriggerEnterCallback;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::OnTriggerStay)>; }) bits |= kTriggerStayCallback;
  if constexpr (!requires { requires !kOverrides<T, decltype(&T::OnTriggerExit)>; }) bits |= kTriggerExitCallback;
  return bits;
}();
}  // namespace detail

// CRTP helper: gives Derived its Clone (a copy through Derived's copy constructor).
// Base lets a component family share code: `class IdleManager : public Behaviour<IdleManager,
// ManagerBase>` where ManagerBase derives from Component (or from another Behaviour).
// Copies keep their fields as they are: Ref/pointer fields that name objects inside the copied
// subtree still name the originals, not the copies.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  [[nodiscard]] std::unique_ptr<Component> Clone() const override {
    static_assert(std::is_base_of_v<Component, Base>);
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  [[nodiscard]] std::uint8_t OverriddenCallbacks() const override { return detail::kOverriddenCallbacks<Derived>; }

 protected:
  using Base::Base;
};

}  // namespace engine

#include "engine/core/game_object.h"
