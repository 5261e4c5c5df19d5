/*
 * Maps each kind of player to its habits and to its name on input and output.
 */
#include "apps/idle_sim/player_kind.h"

namespace idle_sim {

PlayerHabits HabitsOf(PlayerKind kind) {
  // Starts from the diligent defaults, so a case lists only what differs.
  PlayerHabits h;
  switch (kind) {
    case PlayerKind::Diligent: break;
    case PlayerKind::Casual:
      h.tapEveryNthChance = 4;
      h.boostAdsPerSession = 2;
      h.setsFanAngle = false;
      break;
    case PlayerKind::Idle:
      h.tapEveryNthChance = 0;
      h.boostAdsPerSession = 0;
      h.watchesOfflineAd = false;
      h.setsFanAngle = false;
      break;
  }
  return h;
}

// The match is exact and case-sensitive; other text gives nullopt, leaving the choice to the
// caller.
std::optional<PlayerKind> ParsePlayerKind(std::string_view name) {
  if (name == "diligent") return PlayerKind::Diligent;
  if (name == "casual") return PlayerKind::Casual;
  if (name == "idle") return PlayerKind::Idle;
  return std::nullopt;
}

std::string PlayerKindName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Casual: return "casual";
    case PlayerKind::Idle: return "idle";
    case PlayerKind::Diligent: break;
  }
  return "diligent";
}

}  // namespace idle_sim
