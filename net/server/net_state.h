#pragma once
// NetState: the application's state of a scene. The framework itself never reads or writes it.

#include <cstdint>

namespace net::server {

enum class NetState : std::int32_t {
  Idle = 0,
  WaitTeam = 1,
  Team = 2,
  InCombat = 3,
  Disconnected = 4,
  AwayStatus = 5,
  InGameHall = 6,
  OutGameHall = 7,
};

}  // namespace net::server
