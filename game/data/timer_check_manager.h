#pragma once
// The network clock: the time read from a web site's Date header and the check that the game's
// own clock does not run ahead of it. Its two flags gate every resource grant.
// Per-scene singleton kept alive across scene changes; main thread. This first form holds the
// flags and the time only; the fetches and checks are added by the clock's own work.

#include "infra/singleton_behavior.h"

namespace game {

class TimerCheckManager : public engine::Behaviour<TimerCheckManager, infra::SingletonBehavior<TimerCheckManager>> {
 public:
  [[nodiscard]] bool IsGetServerTime() const { return m_isGetServer; }
  [[nodiscard]] bool TimerIsNormal() const { return m_isServerTrue; }

  double m_ServerTime = 0.0;    // network time of the first fetch, seconds since 1970-01-01
  bool m_isGetServer = false;   // a network time is known
  bool m_isServerTrue = true;   // no speed-up detected; once false, false for the run
};

}  // namespace game
