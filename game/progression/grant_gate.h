#pragma once
// Asks the wallet, before a player operation gives something up, whether it would accept a
// grant now; an operation that would lose what it consumes stops first. Main thread.

#include "game/vocabulary/idle_types.h"

namespace game {

// True when the network clock is trusted (grants are accepted). Otherwise the wallet's own
// refusal toast for `type` is shown and false returned.
[[nodiscard]] bool WalletAcceptsGrants(IdleResType type);

}  // namespace game
