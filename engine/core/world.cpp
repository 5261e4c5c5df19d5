/*
 * Runs the whole life of game objects in a world: creating them, switching their components on and
 * off, destroying them, and calling them back in a set order from Tick. Most removals take two
 * steps. Destroy requests, ended timers and routines, finished tweens and emptied update slots are
 * first marked or queued, then cleared once no loop is walking them. This lets callbacks add or
 * end work in the middle of a pass, and the pass loops use indexes and a size taken at the start
 * for the same reason. RefreshComponent decides every OnEnable and OnDisable, and both destroy
 * paths go through it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/detail/erase_one.h"
#include "engine/core/detail/tasks.h"

namespace engine {

namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // float frame times summed in double
// The callback bit of each update list, by list index.
constexpr std::uint8_t kUpdateListBits[3] = {kUpdateCallback, kFixedUpdateCallback, kLateUpdateCallback};
constexpr std::size_t kUpdateList = 0, kFixedUpdateList = 1, kLateUpdateList = 2;
}  // namespace

// Remembers the world that was current before this one, so the destructor can hand the role back.
World::World() : previousCurrent_(g_current), active_(new Scene("Untitled")), kept_(new Scene("DontDestroyOnLoad")) {
  g_current = this;
}

World::~World() {
  // The callbacks below may use the static APIs, which act on the current world, so this one must
  // be current while its objects die.
  World* outer = g_current;
  g_current = this;
  // Everything gets its OnDisable/OnDestroy, as at application end.
  for (Scene* scene : {active_.get(), kept_.get()}) {
    while (!scene->roots_.empty()) DestroyObjectTree(*scene->roots_.back());
  }
  while (!templates_.empty()) DestroyObjectTree(*templates_.back());
  // Leftovers (only after a callback threw mid-destroy): unlink and free without callbacks.
  for (auto& go : objects_) {
    // The frees below go by storage order, not by hierarchy, so the links are cut first and no
    // object is left pointing at a freed parent or child.
    go->transform_.parent_ = nullptr;
    go->transform_.children_.clear();
  }
  while (!objects_.empty()) FreeObject(*objects_.back());
  routines_.clear();
  timers_.clear();
  tweens_.clear();
  // This list holds raw pointers into services_, so it is emptied before the services are freed.
  serviceOrder_.clear();
  services_.clear();
  // If this world was current, the one before it takes over; if another was current, that one
  // stays. With A made before B, destroying B makes A current again.
  g_current = (outer == this) ? previousCurrent_ : outer;
}

World& World::Current() {
  if (!g_current) {
    Debug::LogError("engine: no World exists (create one, or a backend loop, first)");
    std::abort();
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void World::MakeCurrent() { g_current = this; }

GameObject* World::FindTemplate(std::string_view name) const {
  for (GameObject* t : templates_)
    if (t->name() == name) return t;
  return nullptr;
}

void World::VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit) const {
  for (const Scene* scene : {active_.get(), kept_.get()}) {
    for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
      if (!scene->roots_[i]->VisitSubtreeImpl(includeInactive, visit)) return;
    }
  }
}

namespace detail {
std::size_t NewServiceSlot() {
  // Slots are numbered for the whole process, not per world, so one world's services_ can have
  // null gaps for types that it never created.
  static std::atomic<std::size_t> next{0};
  return next++;
}

void VisitLoadedComponents(bool includeInactive, const std::function<bool(Component&)>& visit) {
  World::Current().VisitLoadedComponents(includeInactive, visit);
}
}  // namespace detail

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, Transform* parent, bool asTemplate) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), *this));
  GameObject& go = *owned;
  // Must equal the object's position in objects_; FreeObject finds the object by it and updates it
  // when it moves another one.
  go.worldIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    GameObject& p = parent->gameObject();
    // A child takes its parent's template flag and scene, so asTemplate counts only for an object
    // without a parent.
    go.isTemplate_ = p.isTemplate_;
    go.scene_ = p.scene_;
    go.transform_.parent_ = parent;
    parent->children_.push_back(&go.transform_);
  } else if (asTemplate) {
    go.isTemplate_ = true;
    templates_.push_back(&go);
  } else {
    AddRoot(*active_, go);
  }
  return go;
}

void World::AddRoot(Scene& scene, GameObject& go) {
  go.scene_ = &scene;
  scene.roots_.push_back(&go);
}

// Works for parentless objects: templates are listed in templates_, others in their scene's
// roots_.
void World::RemoveRoot(GameObject& go) {
  if (go.isTemplate_) {
    detail::EraseOne(templates_, &go);
    return;
  }
  if (go.scene_) detail::EraseOne(go.scene_->roots_, &go);
}

// Joins the update lists named by the component's callback bits and stores its index in each.
// Every component is queued for Start, even one that joins no list.
void World::RegisterComponent(Component& c) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (!(c.callbackBits_ & kUpdateListBits[k])) continue;
    c.updateSlots_[k] = static_cast<std::uint32_t>(updateLists_[k].items.size());
    updateLists_[k].items.push_back({&c, c.started_ && c.callbacksEnabled_});
  }
  pendingStart_.emplace_back(&c);
}

// Empties the slot instead of erasing it, so a running pass and the slots stored in other
// components stay correct; CompactComponents closes the gap later. The check on the slot's content
// makes a second call harmless.
void World::UnregisterComponent(Component& c) {
  for (std::size_t k = 0; k < 3; ++k) {
    UpdateList& list = updateLists_[k];
    const std::uint32_t slot = c.updateSlots_[k];
    if (slot < list.items.size() && list.items[slot].component == &c) {
      list.items[slot] = {nullptr, false};
      ++list.removed;
    }
    c.updateSlots_[k] = Component::kNoSlot;
  }
}

void World::NoteCallable(const Component& c) {
  const bool callable = c.started_ && c.callbacksEnabled_;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint32_t slot = c.updateSlots_[k];
    if (slot != Component::kNoSlot) updateLists_[k].items[slot].callable = callable;
  }
}

void World::RefreshComponent(Component& c) { RefreshComponent(c, c.owner_ && c.owner_->activeInHierarchy()); }

// Compares the state the component should have with the one it has, and calls back only on a
// change. The flag is switched before the callback, so a nested refresh from inside OnEnable or
// OnDisable does not repeat the same call.
void World::RefreshComponent(Component& c, bool objectActive) {
  const GameObject* go = c.owner_;
  const bool should =
      go && !go->isTemplate_ && !go->destroying_ && !c.destroying_ && c.awoken_ && c.enabled_ && objectActive;
  if (should && !c.callbacksEnabled_) {
    c.callbacksEnabled_ = true;
    NoteCallable(c);
    ++lifecycleCalls_;
    c.OnEnable();
  } else if (!should && c.callbacksEnabled_) {
    c.callbacksEnabled_ = false;
    NoteCallable(c);
    ++lifecycleCalls_;
    c.OnDisable();
    // Comes after OnDisable so that timers and routines started in that callback are ended too.
    EndComponentTasks(c);
  }
}

// Wakes and enables an object's components, then its children, so parents come first. Callbacks
// may destroy the object, hence the repeated checks of alive before it is touched again.
void World::ActivateSubtree(GameObject& go) {
  if (go.isTemplate_ || go.destroying_) return;
  const bool active = go.activeInHierarchy();
  Ref<GameObject> alive(&go);
  // Activity is worked out again only after a callback, the only thing here that can change it.
  bool activeNow = active;
  // If no lifecycle call happened since the last look, the cached activity still holds. When one
  // component's Awake deactivates the object, the counter has moved, activity is worked out again
  // and the component is not enabled.
  std::uint64_t callsSeen = lifecycleCalls_;
  for (std::size_t i = 0; i < go.components_.size() && alive; ++i) {
    Component& c = *go.components_[i];
    if (c.destroying_) continue;
    if (active && !c.awoken_) {
      c.awoken_ = true;
      ++lifecycleCalls_;
      c.Awake();
      if (!alive) return;
    }
    if (callsSeen != lifecycleCalls_) {
      activeNow = go.activeInHierarchy();
      callsSeen = lifecycleCalls_;
    }
    RefreshComponent(c, activeNow);
  }
  if (!alive) return;
  for (std::size_t i = 0; i < go.transform_.children_.size(); ++i)
    ActivateSubtree(go.transform_.children_[i]->gameObject());
}

void World::RefreshActive(GameObject& go) { ActivateSubtree(go); }

// The delay runs on game time, so it stretches or stops with timeScale. Without a positive delay
// the object joins the queue for the next flush and is not destroyed here.
void World::RequestDestroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(obj), clock_.time + delay});
  } else {
    destroyQueue_.emplace_back(obj);
  }
}

// Null is normal here: a queued reference may have died with a parent destroyed earlier in the
// same batch.
void World::DestroyNow(Object* obj) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(*go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(*c);
  }
}

void World::EndComponentTasks(Component& c) {
  EndTimers(c);
  EndRoutines(c);
}

// Only marks the timers, as this may be called from inside a timer's own callback. Raising
// timersChanged_ makes the next RunTimers do a full pass and erase them.
void World::EndTimers(const Component& c) {
  if (c.timerEntries_ != 0) timersChanged_ = true;
  detail::ForEachEntryOf(timers_, &c, c.timerEntries_, [](detail::Timer& t) {
    t.cancelled = true;
    return true;
  });
}

void World::EndRoutines(const Component& c) {
  if (c.routineEntries_ != 0) routinesChanged_ = true;
  detail::ForEachEntryOf(routines_, &c, c.routineEntries_, [](detail::RoutineEntry& r) {
    r.stopped = true;
    return true;
  });
}

// Marks entries as ownerless so that the later clean-up in RunTimers and RunRoutines does not
// lower a counter inside a freed component.
void World::OrphanTasks(const Component& c) {
  if (c.timerEntries_ != 0) timersChanged_ = true;
  if (c.routineEntries_ != 0) routinesChanged_ = true;
  detail::ForEachEntryOf(timers_, &c, c.timerEntries_, [](detail::Timer& t) {
    t.ownerGone = true;
    return true;
  });
  detail::ForEachEntryOf(routines_, &c, c.routineEntries_, [](detail::RoutineEntry& r) {
    r.ownerGone = true;
    return true;
  });
}

namespace {
void CollectPreOrder(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (std::size_t i = 0; i < go.transform().childCount(); ++i)
    CollectPreOrder(go.transform().GetChild(i)->gameObject(), out);
}
}  // namespace

// Runs all callbacks while the whole tree still exists and is linked, then detaches the root and
// frees the objects.
void World::DestroyObjectTree(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> tree;
  CollectPreOrder(root, tree);
  // The whole tree is marked before any callback, so a callback cannot start a second destroy of a
  // part of it or activate it again.
  for (GameObject* go : tree) go->destroying_ = true;
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go) continue;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.destroying_) continue;
      // Set before the refresh, which then finds that the component should be off and calls
      // OnDisable if it was on.
      c.destroying_ = true;
      RefreshComponent(c);
      // The refresh ends tasks only for a component that was enabled; this covers those that were
      // already disabled.
      EndComponentTasks(c);
      if (c.awoken_) c.OnDestroy();
    }
  }
  // RunTweens uses targetRaw without a check, so these tweens must be finished before the objects
  // are freed. Their completion callbacks do not run.
  for (auto& t : tweens_) {
    for (GameObject* go : tree)
      if (t.targetRaw == go) t.finished = true;
  }
  // Detach the root from its parent or scene, then free children before parents.
  if (Transform* p = root.transform_.parent_) {
    detail::EraseOne(p->children_, &root.transform_);
    root.transform_.parent_ = nullptr;
    root.transform_.InvalidateSubtree();
  } else {
    RemoveRoot(root);
  }
  // The list has parents before children, so walking it backwards frees children first.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    if (GameObject* go = it->get()) FreeObject(*go);
  }
}

// Removes by moving the last object into the gap, so objects_ keeps no order. Freeing index 1 of 5
// moves the object at 4 to 1 and sets its worldIndex_ to 1.
void World::FreeObject(GameObject& go) {
  for (auto& c : go.components_) UnregisterComponent(*c);
  go.transform_.children_.clear();
  const std::size_t index = go.worldIndex_;
  if (index >= objects_.size() || objects_[index].get() != &go) return;
  // Taken out first, so the object's destructor runs when objects_ is already consistent again.
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->worldIndex_ = index;
  }
  objects_.pop_back();
  owned.reset();
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroying_ || !c.owner_) return;
  GameObject& go = *c.owner_;
  c.destroying_ = true;
  RefreshComponent(c);
  EndComponentTasks(c);
  if (c.awoken_) c.OnDestroy();
  // The update lists hold raw pointers, so the component must leave them before the erase below
  // frees it.
  UnregisterComponent(c);
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    go.CountTriggerHandlers(c, -1);
    go.lastFound_ = {};
    go.components_.erase(it);
  }
}

void World::FlushDestroys() {
  for (auto& d : delayedDestroys_) {
    // A request made at time 3.0 with delay 0.5 is due at 3.5. Resetting the target marks the
    // entry for the erase below, which also drops entries whose object died in the meantime.
    if (d.target && clock_.time + kTimeEpsilon >= d.due) {
      destroyQueue_.push_back(d.target);
      d.target.Reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
  // OnDestroy may ask for more destroys; they are handled in this same pass.
  while (!destroyQueue_.empty()) {
    // Swapped out because destroy callbacks may push to destroyQueue_ while the batch is being
    // walked.
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& ref : batch) DestroyNow(ref.get());
  }
}

// Closes the gaps while keeping creation order: A, null, B becomes A, B, and B's slot goes from 2
// to 1. Must not run during an update pass, since entries change places.
void World::CompactComponents() {
  for (std::size_t k = 0; k < 3; ++k) {
    UpdateList& list = updateLists_[k];
    if (list.removed == 0) continue;
    std::size_t out = 0;
    for (const UpdateEntry& e : list.items) {
      if (!e.component) continue;
      e.component->updateSlots_[k] = static_cast<std::uint32_t>(out);
      list.items[out++] = e;
    }
    list.items.resize(out);
    list.removed = 0;
  }
}

// ---------------------------------------------------------------- frame

void World::Tick(float unscaledSeconds) {
  if (inTick_) {
    Debug::LogError("World::Tick called from inside a frame; ignored");
    return;
  }
  World* outer = g_current;
  g_current = this;
  if (!(unscaledSeconds > 0.0f)) unscaledSeconds = 0.0f;  // also NaN
  inTick_ = true;
  // A destructor does this so that an exception from a callback cannot leave the world stuck in a
  // tick or the wrong world current.
  struct Restore {
    World* self;
    World* outer;
    ~Restore() {
      self->inTick_ = false;
      g_current = outer ? outer : self;
    }
  } restore{this, outer};

  clock_.frameCount += 1;
  clock_.unscaledDeltaTime = unscaledSeconds;
  clock_.deltaTime = unscaledSeconds * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += unscaledSeconds;

  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->BeginFrame();
  ProcessSceneLoad();
  RunStarts();
  RunFixedSteps();
  RunUpdates(&Component::Update, kUpdateList);
  RunTimers();
  RunRoutines();
  RunTweens();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->AnimationStep();
  RunUpdates(&Component::LateUpdate, kLateUpdateList);
  FlushDestroys();
  ProcessSceneLoad();
  // Catches destroys requested while the old scene was torn down or the new one was built.
  FlushDestroys();
  CompactComponents();
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndFrame();
}

void World::RunStarts() {
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStart_);
  std::vector<Ref<Component>> waiting;
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c || c->started_ || c->destroying_) continue;
    if (!c->callbacksEnabled_) {
      // A component that is not enabled keeps its place in the queue and gets Start in a later
      // frame, once it is enabled.
      waiting.push_back(ref);
      continue;
    }
    // Set before Start, which makes the component callable for the update passes later in this
    // same frame.
    c->started_ = true;
    NoteCallable(*c);
    c->Start();
  }
  // Components made during these Starts wait for the next frame, after the ones still waiting.
  waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(waiting);
}

void World::RunUpdates(void (Component::*callback)(), std::size_t list) {
  // Components added during the pass are not called in it; removed ones are skipped.
  const std::vector<UpdateEntry>& items = updateLists_[list].items;
  // The size is taken once, so a component added by a callback at index n or above is first called
  // in a later pass.
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n && i < items.size(); ++i) {
    if (items[i].callable) (items[i].component->*callback)();
  }
}

void World::RunFixedSteps() {
  const double step = clock_.fixedDeltaTime;
  fixedStepsLastFrame_ = 0;
  if (step <= 0.0) return;
  clock_.accumulator += clock_.deltaTime;
  // With a step of 0.02 and a delta of 0.05, two steps run and about 0.01 stays for the next
  // frame. The small tolerance lets a step run when rounding leaves the sum just short, and the
  // clamp below removes the tiny negative rest.
  while (clock_.accumulator + 1e-7 >= step && fixedStepsLastFrame_ < kMaxFixedStepsPerFrame) {
    clock_.accumulator -= step;
    if (clock_.accumulator < 0.0) clock_.accumulator = 0.0;
    ++fixedStepsLastFrame_;
    clock_.fixedTime += step;
    clock_.inFixedStep = true;
    struct Leave {
      Clock& c;
      ~Leave() { c.inFixedStep = false; }
    } leave{clock_};
    RunUpdates(&Component::FixedUpdate, kFixedUpdateList);
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep();
  }
  // A delta of 0.5 would need 25 steps; 16 run and the remaining 0.18 or so is thrown away, so a
  // slow frame does not burden the next ones.
  if (clock_.accumulator + 1e-7 >= step) clock_.accumulator = 0.0;  // capped: the backlog is dropped
}

void World::RunTimers() {
  if (!timersChanged_ && clock_.time + kTimeEpsilon < nextTimerDue_) return;
  // If a callback throws, the flag stays set and the next frame does a full pass instead of
  // trusting an old nextTimerDue_.
  timersChanged_ = true;  // until the pass completes
  const std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n && i < timers_.size(); ++i) {
    detail::Timer* t = timers_[i].get();
    int calls = 0;
    // One timer can fire several times in a frame. Due at 1.0 with interval 0.1 and the clock at
    // 1.35, it fires four times and is next due at 1.4.
    while (!t->cancelled) {
      if (t->ownerGone) {
        t->cancelled = true;
        break;
      }
      if (clock_.time + kTimeEpsilon < t->due) break;
      if (t->repeat) {
        // Counted from the due time, not from the clock, so late frames cause no drift. Both
        // branches update the timer before its callback runs.
        t->due += t->interval;
      } else {
        t->cancelled = true;
      }
      auto fn = t->fn;  // through a copy: a mutable callback starts every call from its stored state
      fn();
      if (++calls >= 10000) {
        Debug::LogWarning("engine: a repeating timer fell far behind; skipping missed calls");
        while (clock_.time + kTimeEpsilon >= t->due) t->due += t->interval;
      }
    }
  }
  double nextDue = std::numeric_limits<double>::infinity();
  std::erase_if(timers_, [&nextDue](const std::unique_ptr<detail::Timer>& t) {
    if (!t->cancelled) {
      // A NaN time gives minus infinity, which later minimums keep, so the next pass is not
      // skipped.
      nextDue = std::isnan(t->due) ? -std::numeric_limits<double>::infinity() : std::min(nextDue, t->due);
      return false;
    }
    if (!t->ownerGone) --t->owner->timerEntries_;
    return true;
  });
  nextTimerDue_ = nextDue;
  timersChanged_ = false;
}

void World::RunRoutines() {
  // Skipping needs both clocks to be short of their earliest wait, as routines may wait on game
  // time or real time.
  if (!routinesChanged_ && clock_.time + kTimeEpsilon < nextRoutineGameTime_ &&
      clock_.unscaledTime + kTimeEpsilon < nextRoutineRealTime_)
    return;
  routinesChanged_ = true;  // until the pass completes
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    detail::RoutineEntry* e = routines_[i].get();
    if (e->stopped || e->done) continue;
    if (e->ownerGone) {
      e->stopped = true;
      continue;
    }
    if (!e->Ready(clock_.time, clock_.unscaledTime, clock_.frameCount)) continue;
    e->Step();
  }
  constexpr double kNever = std::numeric_limits<double>::infinity();
  double nextGame = kNever, nextReal = kNever;
  std::erase_if(routines_, [&](const std::unique_ptr<detail::RoutineEntry>& e) {
    // An entry marked as running is kept even when stopped, because its step has not returned.
    if (e->running || !(e->stopped || e->done)) {
      // Only waits for a time let the pass be skipped (a NaN time never does).
      const detail::RoutineWait& w = e->wait;
      double* next = w.kind == detail::WaitKind::GameTime   ? &nextGame
                     : w.kind == detail::WaitKind::RealTime ? &nextReal
                                                            : nullptr;
      if (!next || std::isnan(w.until)) {
        // Other kinds of wait have no known time, so minus infinity forces a pass next frame. With
        // only game-time waits for 5.0 and 7.0, passes are skipped until about 5.0.
        nextGame = -kNever;
      } else {
        *next = std::min(*next, w.until);
      }
      return false;
    }
    if (!e->ownerGone) --e->owner->routineEntries_;
    return true;
  });
  nextRoutineGameTime_ = nextGame;
  nextRoutineRealTime_ = nextReal;
  routinesChanged_ = false;
}

void World::RunTweens() {
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
    // Not kept past the completion callback, which may add tweens (and so move this one).
    detail::TweenState* s = &tweens_[i];
    if (s->finished) continue;
    // Alive: an object's tweens are finished before the object is freed (DestroyObjectTree).
    GameObject* go = s->targetRaw;
    s->elapsed += s->unscaled ? clock_.unscaledDeltaTime : clock_.deltaTime;
    // Completion sets t and k to exactly 1, so the target does not depend on rounding, and a
    // duration of 0 never reaches the division.
    const bool complete = s->duration <= 0.0f || s->elapsed + 1e-6 >= s->duration;
    const float t = complete ? 1.0f : static_cast<float>(s->elapsed / s->duration);
    // Halfway through an OutQuad tween k is 0.75, so a move from 0 to 2 stands at 1.5.
    const float k = complete ? 1.0f : Evaluate(s->ease, t);
    const Vector3 v = Vector3::LerpUnclamped(s->from, s->to, k);
    Transform& tr = go->transform();
    switch (s->kind) {
      case detail::TweenKind::LocalMove: tr.SetLocalPosition(v); break;
      case detail::TweenKind::LocalMoveY: {
        // Reads the current position and replaces y alone, so x and z stay free for other code to
        // change.
        Vector3 p = tr.localPosition();
        p.y = v.y;
        tr.SetLocalPosition(p);
        break;
      }
      case detail::TweenKind::Move: tr.SetPosition(v); break;
      case detail::TweenKind::Scale: tr.SetLocalScale(v); break;
    }
    if (complete) {
      s->finished = true;
      // The callback is moved out first, since it may grow tweens_ and leave s dangling; s is not
      // used after the call.
      if (auto fn = std::move(s->onComplete)) fn();
    }
  }
  std::erase_if(tweens_, [](const detail::TweenState& s) { return s.finished; });
}

void World::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  // The request is cleared before anything runs, so a load asked for by a callback or the builder
  // is kept for the next call of this method.
  const std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    // An unknown name leaves the active scene as it was.
    Debug::LogError("SceneManager: no scene named \"" + name + "\"");
    return;
  }
  // A copy, so the builder stays valid even if builders_ changes during the callbacks below.
  SceneBuilder builder = it->second;
  while (!active_->roots_.empty()) DestroyObjectTree(*active_->roots_.back());
  active_->loaded_ = false;
  active_.reset(new Scene(name));
  // The new scene is already active here, so parentless objects made by the builder land in it.
  // Objects in the kept scene are not touched.
  builder(*active_);
}

}  // namespace engine
