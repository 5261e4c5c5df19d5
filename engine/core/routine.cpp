/*
 * Each co_await stores a wait record in the promise and suspends; Ready compares that record with
 * the clocks, and Resume runs the next step. Resume does not check Ready itself, so the caller
 * must ask first.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  // At game time 10, a wait of 0.5 s stores 10.5.
  wait = {detail::WaitKind::GameTime, Time::timeAsDouble() + w.seconds, Time::frameCount(), {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {detail::WaitKind::RealTime, Time::unscaledTimeAsDouble() + w.seconds, Time::frameCount(), {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {detail::WaitKind::Frame, 0.0, Time::frameCount(), {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {detail::WaitKind::Predicate, 0.0, Time::frameCount(), std::move(w.predicate)};
  return {};
}

void Routine::Resume() {
  if (done()) return;
  h_.promise().wait = {};
  h_.resume();
  // The exchange empties the stored error, so it is rethrown only once.
  if (auto error = std::exchange(h_.promise().error, nullptr)) std::rethrow_exception(error);
}

bool Routine::Ready(double gameTime, double realTime, std::int64_t frame) const {
  return !done() && detail::WaitIsOver(h_.promise().wait, gameTime, realTime, frame);
}

}  // namespace engine
