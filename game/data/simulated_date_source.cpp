/*
 * Queues completions in Fetch and answers them in Poll, so a caller is never called back from
 * inside its own Fetch. The failure and date switches are read at Poll time and thus also affect
 * fetches already waiting.
 */
#include "game/data/simulated_date_source.h"

#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "game/data/http_date.h"

namespace game {

SimulatedDateSource::SimulatedDateSource(double startUtcSeconds, std::function<double()> elapsed)
    : startUtc_(startUtcSeconds), elapsed_(std::move(elapsed)) {
  if (!elapsed_) elapsed_ = [] { return engine::Time::unscaledTimeAsDouble(); };
}

void SimulatedDateSource::Fetch(Completion done) {
  ++fetches_;
  waiting_.push_back(std::move(done));
}

void SimulatedDateSource::Poll() {
  if (waiting_.empty()) return;  // an empty deque still allocates
  std::deque<Completion> ready;
  // Emptying the queue first lets a completion call Fetch again: the new request waits for the
  // next Poll and does not disturb this loop.
  ready.swap(waiting_);
  for (Completion& done : ready) {
    DateFetch fetch;
    if (failing_) {
      fetch.error = "simulated failure";
    } else {
      fetch.completed = true;
      // An HTTP date has whole seconds, so the fraction is dropped.
      if (!withoutDate_) fetch.date = FormatHttpDate(static_cast<std::int64_t>(std::floor(startUtc_ + elapsed_())));
    }
    if (done) done(fetch);
  }
}

}  // namespace game
