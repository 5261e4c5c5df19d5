#include "game/data/arrow_spend_lookup.h"

namespace game {

ArrowSpendCell LookupArrowSpend(std::int32_t /*level*/, std::int32_t /*arrowIndex*/) { return {}; }

}  // namespace game
