#pragma once
// The world: owns the scenes, their objects, the clocks and the frame order. A backend
// (headless, SDL) owns one World, feeds it input and calls Tick(frameSeconds) once per frame,
// then draws. The static APIs (GameObject::Create, Time, SceneManager, Object::Destroy, ...)
// act on the current world: the most recently constructed one still alive, or the one made
// current with MakeCurrent(). Main thread only.
//
// Order of one Tick(dt):
//   1. clocks advance (frameCount, deltaTime = dt × timeScale, time, unscaled/real time)
//   2. systems' BeginFrame (a backend's input)
//   3. a scene load requested between frames happens
//   4. Start of components created before this point (created in earlier frames or in step 3)
//   5. physics steps: the fixed-step accumulator gains deltaTime; while it holds a full
//      fixedDeltaTime (0.02 s) — at most kMaxFixedStepsPerFrame per frame, the rest dropped —
//      FixedUpdate of every component, then each system's FixedStep (physics: bodies move,
//      overlaps are tested, OnTriggerEnter/Stay/Exit)
//   6. Update
//   7. timers (Invoke/InvokeRepeating), then routines, then tweens
//   8. systems' AnimationStep (animator events -> OnAnimationEvent)
//   9. LateUpdate
//  10. end-of-frame destroys (Destroy requests and due delayed destroys)
//  11. a scene load requested during the frame happens
//  12. systems' EndFrame (a backend's drawing hook)
// Components are called in the order they were created. Exceptions thrown by callbacks leave
// Tick and reach its caller.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/detail/tasks.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
// A small number per service type, naming its place in a world's direct look-up table.
std::size_t NewServiceSlot();
template <class T>
std::size_t ServiceSlot() {
  static const std::size_t slot = NewServiceSlot();
  return slot;
}
}  // namespace detail

// A per-world service that takes part in the frame (physics, animation, a backend's input or
// drawing). Get or create one with World::Service<T>(); T needs a constructor taking World&.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void AnimationStep() {}
  virtual void EndFrame() {}
};

class World {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 16;  // ~1/3 s of physics at most per frame

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; aborts with a log line when there is none.
  [[nodiscard]] static World& Current();
  [[nodiscard]] static World* CurrentOrNull();
  void MakeCurrent();

  // Runs one frame of `unscaledSeconds` real time (negative taken as 0).
  void Tick(float unscaledSeconds);

  template <class T>
  requires std::is_base_of_v<WorldSystem, T> T& Service() {
    if (T* found = FindService<T>()) return *found;
    const std::size_t slot = detail::ServiceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::make_unique<T>(*this);
    serviceOrder_.push_back(services_[slot].get());
    return static_cast<T&>(*services_[slot]);
  }
  template <class T>
  [[nodiscard]] T* FindService() const {
    const std::size_t slot = detail::ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
  }

  // --- Scenes ---
  [[nodiscard]] Scene& activeScene() { return *active_; }
  // Holds the objects kept with DontDestroyOnLoad (its name is "DontDestroyOnLoad").
  [[nodiscard]] Scene& keptScene() { return *kept_; }
  // Template objects (GameObject::CreateTemplate), by name; null when none.
  [[nodiscard]] GameObject* FindTemplate(std::string_view name) const;

  // Live objects, templates included.
  [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }
  [[nodiscard]] int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

  // Calls `visit` for every component of the loaded scenes (active scene first, then kept
  // objects, each depth-first) until it returns false.
  void VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const;

  // --- Clocks (read through engine::Time) ---
  struct Clock {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  [[nodiscard]] const Clock& clock() const { return clock_; }
  Clock& mutableClock() { return clock_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Object;
  friend class SceneManager;
  friend class Tween;
  friend class TweenHandle;

  // Objects
  GameObject& NewObject(std::string name, Transform* parent, bool asTemplate);
  void AddRoot(Scene& scene, GameObject& go);
  void RemoveRoot(GameObject& go);
  void RegisterComponent(Component& c);
  void ActivateSubtree(GameObject& go);  // Awake/OnEnable after creation or activation
  void RefreshActive(GameObject& go);    // OnEnable/OnDisable after a flag change
  void RefreshComponent(Component& c);
  // The same, given whether the component's object is active in the hierarchy.
  void RefreshComponent(Component& c, bool objectActive);
  void RequestDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void DestroyObjectTree(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FreeObject(GameObject& go);
  void UnregisterComponent(Component& c);
  void NoteCallable(const Component& c);  // after started_ or callbacksEnabled_ changed
  void EndComponentTasks(Component& c);   // timers and routines
  void EndTimers(const Component& c);
  void EndRoutines(const Component& c);
  void OrphanTasks(const Component& c);  // the component is being freed
  void FlushDestroys();
  void CompactComponents();

  // Phases
  void RunStarts();
  void RunFixedSteps();
  // Calls `callback` on the started, enabled components of updateLists_[list].
  void RunUpdates(void (Component::*callback)(), std::size_t list);
  void RunTimers();
  void RunRoutines();
  void RunTweens();
  void ProcessSceneLoad();

  Clock clock_;
  World* previousCurrent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;  // every live object; index in worldIndex_
  // The components overriding Update, FixedUpdate and LateUpdate (kUpdateLists order), each
  // in creation order; a removed one leaves a null until the end of the frame.
  struct UpdateEntry {
    Component* component;
    bool callable;  // started and enabled (kept equal to the component's flags)
  };
  struct UpdateList {
    std::vector<UpdateEntry> items;
    std::size_t removed = 0;
  };
  UpdateList updateLists_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::vector<GameObject*> templates_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::string pendingScene_;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  // Each entry on the heap, so it stays where it is while its callback or step adds entries.
  std::vector<std::unique_ptr<detail::Timer>> timers_;
  // RunTimers has nothing to do while no timer is due (nextTimerDue_) and none was added or
  // ended since its last pass (timersChanged_).
  bool timersChanged_ = true;
  double nextTimerDue_ = 0.0;
  std::vector<std::unique_ptr<detail::RoutineEntry>> routines_;
  // RunRoutines likewise while every routine waits for a time not yet reached (the earliest
  // game and real times below) and none was started or ended since its last pass.
  bool routinesChanged_ = true;
  double nextRoutineGameTime_ = 0.0;
  double nextRoutineRealTime_ = 0.0;
  std::vector<detail::TweenState> tweens_;  // by id, ascending
  std::uint64_t nextTaskId_ = 1;
  std::uint64_t lifecycleCalls_ = 0;  // Awake/OnEnable/OnDisable calls so far, which may change activity
  int fixedStepsLastFrame_ = 0;
  bool inTick_ = false;
  std::vector<std::unique_ptr<WorldSystem>> services_;  // by detail::ServiceSlot; null where none
  std::vector<WorldSystem*> serviceOrder_;
};

}  // namespace engine
