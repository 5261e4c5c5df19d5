#pragma once
// Internal records of the world's per-frame tasks: timers, routines and tweens.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine::detail {

// An entry stays in the world's list until the pass after it ended; `ownerGone` tells that its
// component was freed meanwhile (the component clears it, see World::OrphanTasks).
struct Timer {
  TimerId id = 0;
  Component* owner = nullptr;
  bool ownerGone = false;
  std::function<void()> fn;
  double due = 0.0;
  double interval = 0.0;
  bool repeat = false;
  bool cancelled = false;
};

struct RoutineEntry {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  bool ownerGone = false;
  Routine routine;
  bool running = false;
  bool stopped = false;
  // The routine's state after its last step, read there so that the per-frame test does not
  // reach into the coroutine (a Predicate wait still asks it).
  bool done = false;
  RoutineWait wait;  // without its predicate

  // Runs the routine to its next wait (rethrowing what it threw).
  void Step() {
    running = true;
    struct Leave {
      RoutineEntry* e;
      ~Leave() {
        e->running = false;
        e->NoteStep();
      }
    } leave{this};
    routine.Resume();
  }
  void NoteStep() {
    done = routine.done();
    const RoutineWait* w = routine.currentWait();
    wait = w ? RoutineWait{w->kind, w->until, w->frame, {}} : RoutineWait{};
  }
  [[nodiscard]] bool Ready(double gameTime, double realTime, std::int64_t frame) const {
    if (done) return false;
    if (wait.kind == WaitKind::Predicate) return routine.Ready(gameTime, realTime, frame);
    return WaitIsOver(wait, gameTime, realTime, frame);
  }
};

// Calls `f` on the live entries of `owner` in `list`, newest first, until `count` (how many it
// has) were seen or `f` returns false.
template <class List, class F>
void ForEachEntryOf(List& list, const Component* owner, std::uint32_t count, F&& f) {
  for (std::size_t i = list.size(); count > 0 && i-- > 0;) {
    auto& e = *list[i];
    if (e.owner != owner || e.ownerGone) continue;
    --count;
    if (!f(e)) return;
  }
}

enum class TweenKind : std::uint8_t { LocalMove, LocalMoveY, Move, Scale };

struct TweenState {
  std::uint64_t id = 0;  // unique in the process (TweenHandle names it)
  Ref<GameObject> target;
  GameObject* targetRaw = nullptr;
  TweenKind kind = TweenKind::LocalMove;
  Vector3 from{};
  Vector3 to{};
  float duration = 0.0f;
  double elapsed = 0.0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool finished = false;  // completed or killed
  std::function<void()> onComplete;
};

}  // namespace engine::detail
