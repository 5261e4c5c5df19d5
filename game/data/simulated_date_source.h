#pragma once
// A network clock source without a network: answers each fetch at the next Poll with the
// HTTP date of a scripted universal time (a start time plus a clock the owner supplies, by
// default the engine's seconds since start). Can be told to fail or to answer without a date.
// Main thread.

#include <deque>
#include <functional>
#include <string>

#include "game/data/network_date_source.h"

namespace game {

class SimulatedDateSource final : public INetworkDateSource {
 public:
  // `startUtcSeconds`: the network time at elapsed 0, seconds since 1970-01-01 UTC.
  explicit SimulatedDateSource(double startUtcSeconds, std::function<double()> elapsed = {});

  void Fetch(Completion done) override;
  void Poll() override;
  [[nodiscard]] std::string Describe() const override { return "simulated"; }

  // Fetches from now on fail (with an error text) / answer without a Date header.
  void SetFailing(bool failing) { failing_ = failing; }
  void SetWithoutDate(bool withoutDate) { withoutDate_ = withoutDate; }
  [[nodiscard]] int FetchCount() const { return fetches_; }

 private:
  double startUtc_;
  std::function<double()> elapsed_;
  std::deque<Completion> waiting_;
  bool failing_ = false;
  bool withoutDate_ = false;
  int fetches_ = 0;
};

}  // namespace game
