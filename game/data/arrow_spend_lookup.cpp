#include "game/data/arrow_spend_lookup.h"

#include <string>

#include "engine/core/debug.h"
#include "game/data/arrow_spend_config.h"

namespace game {

ArrowSpendCell LookupArrowSpend(std::int32_t level, std::int32_t arrowIndex) {
  const ArrowSpendConfig* row = ArrowSpendConfig::ConfigMap().find(level);
  if (row == nullptr) {
    engine::Debug::LogError("content error: cfg_ArrowSpend has no row for level " + std::to_string(level));
    return {};
  }
  const int kind = arrowIndex + 1;
  return ArrowSpendCell{row->Atk(kind), row->Type(kind), row->Num(kind)};
}

}  // namespace game
