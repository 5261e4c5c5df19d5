#include "engine/core/component.h"

#include "engine/core/debug.h"
#include "engine/core/detail/tasks.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::transform() const { return owner_->transform(); }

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
  if (owner_ && !owner_->isTemplate()) owner_->world_->RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroying_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

void Component::StartAgainNextFrame() {
  if (!started_ || destroying_ || !owner_ || owner_->isTemplate()) return;
  started_ = false;
  owner_->world_->pendingStart_.emplace_back(this);
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

TimerId Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float intervalSeconds) {
  if (!fn || !isActiveAndEnabled()) {
    if (fn) Debug::LogWarning("InvokeRepeating on an inactive component is ignored");
    return 0;
  }
  World& w = *owner_->world_;
  auto t = std::make_unique<detail::Timer>();
  t->id = w.nextTaskId_++;
  t->owner.Reset(this);
  t->ownerRaw = this;
  t->fn = std::move(fn);
  t->due = w.clock_.time + std::max(0.0f, delaySeconds);
  t->interval = intervalSeconds;
  t->repeat = intervalSeconds > 0.0f;
  const TimerId id = t->id;
  w.timers_.push_back(std::move(t));
  ++taskEntries_;
  return id;
}

TimerId Component::Invoke(std::function<void()> fn, float delaySeconds) {
  return InvokeRepeating(std::move(fn), delaySeconds, 0.0f);
}

void Component::CancelInvoke(TimerId id) {
  if (taskEntries_ == 0 || !owner_ || id == 0) return;
  for (auto& t : owner_->world_->timers_)
    if (t->id == id && t->ownerRaw == this) t->cancelled = true;
}

void Component::CancelInvoke() {
  if (taskEntries_ == 0 || !owner_) return;
  for (auto& t : owner_->world_->timers_)
    if (t->ownerRaw == this) t->cancelled = true;
}

bool Component::IsInvoking() const {
  if (taskEntries_ == 0 || !owner_) return false;
  for (auto& t : owner_->world_->timers_)
    if (t->ownerRaw == this && !t->cancelled) return true;
  return false;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("StartCoroutine on an inactive component is ignored");
    return {};
  }
  World& w = *owner_->world_;
  auto e = std::make_unique<detail::RoutineEntry>();
  e->id = w.nextTaskId_++;
  e->owner.Reset(this);
  e->ownerRaw = this;
  e->routine = std::move(routine);
  detail::RoutineEntry* raw = e.get();
  w.routines_.push_back(std::move(e));
  ++taskEntries_;
  raw->running = true;
  struct Leave {
    detail::RoutineEntry* e;
    ~Leave() { e->running = false; }
  } leave{raw};
  raw->routine.Resume();
  return {raw->id};
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (taskEntries_ == 0 || !owner_ || !handle.valid()) return;
  for (auto& r : owner_->world_->routines_)
    if (r->id == handle.id && r->ownerRaw == this) r->stopped = true;
}

void Component::StopAllCoroutines() {
  if (taskEntries_ == 0 || !owner_) return;
  for (auto& r : owner_->world_->routines_)
    if (r->ownerRaw == this) r->stopped = true;
}

}  // namespace engine
