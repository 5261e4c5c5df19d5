#pragma once
// Internal records of the world's per-frame tasks: timers, routines and tweens.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine::detail {

struct Timer {
  TimerId id = 0;
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;
  std::function<void()> fn;
  double due = 0.0;
  double interval = 0.0;
  bool repeat = false;
  bool cancelled = false;
};

struct RoutineEntry {
  std::uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;
  Routine routine;
  bool running = false;
  bool stopped = false;
};

enum class TweenKind : std::uint8_t { LocalMove, LocalMoveY, Move, Scale };

struct TweenState {
  Ref<GameObject> target;
  const GameObject* targetRaw = nullptr;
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
