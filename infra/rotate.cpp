/*
 * Moves its object at constant speed along straight legs between points on a circle. Start picks
 * the first leg before it builds the points, and that order matters: picking the leg also clamps
 * the edge count that the points are built from, and building places the object on the leg's first
 * point. After that each Update takes one step.
 */
#include "infra/rotate.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "infra/rotate_path.h"

namespace infra {

void Rotate::SetStartIndex(std::int32_t index) {
  edges = RotatePath::ClampEdges(edges);
  const PathLeg leg = RotatePath::StartLeg(index, edges, isClockwise);
  from_ = leg.from;
  to_ = leg.to;
}

void Rotate::GetMovePath() {
  movePath.clear();
  for (const PathPoint& p : RotatePath::BuildPoints({centerPoint.x, centerPoint.y, centerPoint.z}, radius, edges))
    movePath.emplace_back(p.x, p.y, p.z);
  speed_ = RotatePath::Speed(radius, time);
  if (from_ >= 0 && static_cast<std::size_t>(from_) < movePath.size())
    transform().SetLocalPosition(movePath[static_cast<std::size_t>(from_)]);
}

void Rotate::GetToIndex_Clockwise() {
  const PathLeg leg = RotatePath::NextClockwise({from_, to_}, static_cast<int>(movePath.size()) - 1);
  from_ = leg.from;
  to_ = leg.to;
}

void Rotate::GetToIndex_CounterClockwise() {
  const PathLeg leg = RotatePath::NextCounterClockwise({from_, to_}, static_cast<int>(movePath.size()) - 1);
  from_ = leg.from;
  to_ = leg.to;
}

void Rotate::DoMove() {
  if (movePath.size() < 2 || to_ < 0 || static_cast<std::size_t>(to_) >= movePath.size()) return;
  engine::Transform& t = transform();
  const engine::Vector3 here = t.localPosition();
  // Squared distance, so a point counts as reached within about 0.00001 units. The next leg is
  // chosen before the step below, so the object does not idle for a frame at a corner.
  if ((here - movePath[static_cast<std::size_t>(to_)]).sqrMagnitude() < 9.9999994e-11f) {
    if (isClockwise) GetToIndex_Clockwise();
    else GetToIndex_CounterClockwise();
  }
  const float dt = ingoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  const float step = speed_ * dt;
  if (!(step > 0.0f)) return;  // a zero period gives no usable speed: stay put
  // MoveTowards stops at the point instead of overshooting, which lets the test above succeed on
  // the next call.
  t.SetLocalPosition(engine::Vector3::MoveTowards(here, movePath[static_cast<std::size_t>(to_)], step));
}

// A second driver for DoMove: while Update also runs, the object takes two steps per frame.
engine::Routine Rotate::FollowPath() {
  for (;;) {
    DoMove();
    co_await engine::NextFrame{};
  }
}

void Rotate::Start() {
  SetStartIndex(startIndex);
  GetMovePath();
}

void Rotate::Update() { DoMove(); }

}  // namespace infra
