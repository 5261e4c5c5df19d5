/*
 * Connects a component to the world of its owner for enabling, restarting, timers and routines.
 * Starting a task adds an entry to the world's list and raises the component's own count;
 * cancelling a single one only flags its entry and marks the list changed, so the entry still
 * counts until it is dropped. Without an owner, these calls change nothing in the world.
 */
#include "engine/core/component.h"

#include "engine/core/debug.h"
#include "engine/core/detail/tasks.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() {
  // The world's entries point at this component by raw address, so it must hear of the destruction
  // while they can still be matched. With both counts at zero there is nothing to detach.
  if ((timerEntries_ != 0 || routineEntries_ != 0) && owner_) owner_->world_->OrphanTasks(*this);
}

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

const std::string& Component::name() const { return owner_ ? owner_->name() : Object::name(); }

void Component::SetName(std::string name) {
  if (owner_) {
    owner_->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A template only stores the flag; the world is not told, so no callbacks follow from it.
  if (owner_ && !owner_->isTemplate()) owner_->world_->RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroying_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

void Component::StartAgainNextFrame() {
  // started_ also prevents duplicates: the first call clears it, so another call before Start has
  // run returns here and adds no second pending entry.
  if (!started_ || destroying_ || !owner_ || owner_->isTemplate()) return;
  started_ = false;
  owner_->world_->NoteCallable(*this);
  owner_->world_->pendingStart_.emplace_back(this);
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

TimerId Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float intervalSeconds) {
  if (!fn || !isActiveAndEnabled()) {
    if (fn) Debug::LogWarning("InvokeRepeating on an inactive component is ignored");
    return 0;
  }
  World& w = *owner_->world_;
  detail::Timer& t = *w.timers_.emplace_back(std::make_unique<detail::Timer>());
  t.id = w.nextTaskId_++;
  t.owner = this;
  t.fn = std::move(fn);
  // A negative delay counts as zero: at time 10, a delay of -2 is due at 10 and a delay of 3 at
  // 13.
  t.due = w.clock_.time + std::max(0.0f, delaySeconds);
  t.interval = intervalSeconds;
  t.repeat = intervalSeconds > 0.0f;
  const TimerId id = t.id;
  ++timerEntries_;
  w.timersChanged_ = true;
  return id;
}

TimerId Component::Invoke(std::function<void()> fn, float delaySeconds) {
  return InvokeRepeating(std::move(fn), delaySeconds, 0.0f);
}

void Component::CancelInvoke(TimerId id) {
  if (id == 0 || !owner_) return;
  World& w = *owner_->world_;
  detail::ForEachEntryOf(w.timers_, this, timerEntries_, [&w, id](detail::Timer& t) {
    if (t.id != id) return true;
    t.cancelled = true;
    w.timersChanged_ = true;
    return false;
  });
}

void Component::CancelInvoke() {
  if (owner_) owner_->world_->EndTimers(*this);
}

bool Component::IsInvoking() const {
  if (!owner_) return false;
  bool invoking = false;
  detail::ForEachEntryOf(owner_->world_->timers_, this, timerEntries_, [&invoking](const detail::Timer& t) {
    // The search stops at the first timer not cancelled; cancelled ones still in the list do not
    // count as invoking.
    invoking = !t.cancelled;
    return !invoking;
  });
  return invoking;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("StartCoroutine on an inactive component is ignored");
    return {};
  }
  World& w = *owner_->world_;
  detail::RoutineEntry& e = *w.routines_.emplace_back(std::make_unique<detail::RoutineEntry>());
  e.id = w.nextTaskId_++;
  e.owner = this;
  e.routine = std::move(routine);
  ++routineEntries_;
  w.routinesChanged_ = true;
  // The entry is listed and counted before this first step, so the routine's own code can already
  // find it. That code may start more routines and regrow the list; `e` stays valid because each
  // entry has its own allocation.
  e.Step();
  return {e.id};
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (!handle.valid() || !owner_) return;
  World& w = *owner_->world_;
  detail::ForEachEntryOf(w.routines_, this, routineEntries_, [&w, id = handle.id](detail::RoutineEntry& r) {
    if (r.id != id) return true;
    r.stopped = true;
    w.routinesChanged_ = true;
    return false;
  });
}

void Component::StopAllCoroutines() {
  if (owner_) owner_->world_->EndRoutines(*this);
}

}  // namespace engine
