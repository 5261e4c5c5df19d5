#pragma once
// The kinds of player the simulator plays: how often they tap the field and which ads they
// watch. The rest of the policy (what to buy, what to claim) is the same for all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace idle_sim {

enum class PlayerKind : std::int32_t { Diligent = 0, Casual = 1, Idle = 2 };

struct PlayerHabits {
  int tapEveryNthChance = 1;  // 0: never taps
  bool watchesDiamondAds = true;
  int boostAdsPerSession = -1;   // of each boost kind; -1: whenever one runs out
  bool watchesOfflineAd = true;  // the offline reward's ten-times claim
  bool setsFanAngle = true;      // narrows the fan between arrows to 0 degrees
};

[[nodiscard]] PlayerHabits HabitsOf(PlayerKind kind);
[[nodiscard]] std::optional<PlayerKind> ParsePlayerKind(std::string_view name);
[[nodiscard]] std::string PlayerKindName(PlayerKind kind);

}  // namespace idle_sim
