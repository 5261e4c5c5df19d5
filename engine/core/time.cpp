/*
 * Every getter reads the clock of the current world at the moment of the call, so values follow a
 * change of world. Times are kept as doubles and narrowed for the float getters, which lose
 * precision as a run grows long.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

namespace {
const World::Clock& C() {
  // Without a world, reads give the default clock values, and SetTimeScale does nothing.
  static const World::Clock kIdle{};
  const World* w = World::CurrentOrNull();
  return w ? w->clock() : kIdle;
}
}  // namespace

float Time::deltaTime() {
  const auto& c = C();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(C().time); }
double Time::timeAsDouble() { return C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(C().unscaledTime); }
std::int64_t Time::frameCount() { return C().frameCount; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) {
  // A NaN scale fails the comparison and becomes 0 as well.
  if (World* w = World::CurrentOrNull()) w->mutableClock().timeScale = scale > 0.0f ? scale : 0.0f;
}
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
bool Time::inFixedTimeStep() { return C().inFixedStep; }

}  // namespace engine
