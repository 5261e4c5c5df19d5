/*
 * Finds an arrow's cost cells by level, remembering the last row for each arrow position so that
 * repeated queries at one level skip the table search.
 */
#include "game/data/arrow_spend_lookup.h"

#include <string>

#include "engine/core/debug.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/arrow_spend_config_manager.h"

namespace game {
namespace {

// The row found last for each arrow position, while the table stays as loaded then.
struct KnownRow {
  std::uint64_t load = 0;
  std::int32_t level = 0;
  const ArrowSpendConfig* row = nullptr;
};
KnownRow g_known[ArrowSpendConfig::kKinds];

const ArrowSpendConfig* FindRow(std::int32_t level, std::int32_t arrowIndex) {
  const ArrowSpendConfigManager& table = ArrowSpendConfig::Manager();
  // A position outside the array has no memory slot; its row is still searched for, and the
  // accessors then give zeros.
  if (arrowIndex < 0 || arrowIndex >= ArrowSpendConfig::kKinds) return table.GetConfigData(level);
  KnownRow& k = g_known[arrowIndex];
  // A changed load count makes the remembered pointer stale; a null row is never trusted, so a
  // missing level is searched for again.
  if (k.row == nullptr || k.level != level || k.load != table.LoadCount()) {
    k = {table.LoadCount(), level, table.GetConfigData(level)};
  }
  return k.row;
}

}  // namespace

ArrowSpendCell LookupArrowSpend(std::int32_t level, std::int32_t arrowIndex) {
  const ArrowSpendConfig* row = FindRow(level, arrowIndex);
  if (row == nullptr) {
    engine::Debug::LogError("content error: cfg_ArrowSpend has no row for level " + std::to_string(level));
    return {};
  }
  // Positions count from 0 and kinds from 1: position 6 reads kind 7.
  const int kind = arrowIndex + 1;
  return ArrowSpendCell{row->Atk(kind), row->Type(kind), row->Num(kind)};
}

}  // namespace game
