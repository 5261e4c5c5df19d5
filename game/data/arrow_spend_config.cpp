/*
 * Reads one row of the arrow cost table and answers queries by kind number. ColumnsOf maps a kind
 * to three member pointers, and both the parser and the accessors go through it, so the numbered
 * fields are matched to kinds in one place. The static functions pass on to the table's singleton
 * manager.
 */
#include "game/data/arrow_spend_config.h"

#include "game/data/arrow_spend_config_manager.h"
#include "game/data/config_error.h"
#include "game/vocabulary/idle_types.h"

namespace game {
namespace {

// Pointers to members, not to data: they name fields of whichever row they are applied to, and
// null means no such kind.
struct KindColumns {
  std::int32_t ArrowSpendConfig::*atk = nullptr;
  std::int32_t ArrowSpendConfig::*type = nullptr;
  std::int32_t ArrowSpendConfig::*num = nullptr;
};

KindColumns ColumnsOf(int k) {
  switch (k) {
    case 1: return {&ArrowSpendConfig::atk1, &ArrowSpendConfig::type1, &ArrowSpendConfig::num1};
    case 2: return {&ArrowSpendConfig::atk2, &ArrowSpendConfig::type2, &ArrowSpendConfig::num2};
    case 3: return {&ArrowSpendConfig::atk3, &ArrowSpendConfig::type3, &ArrowSpendConfig::num3};
    case 4: return {&ArrowSpendConfig::atk4, &ArrowSpendConfig::type4, &ArrowSpendConfig::num4};
    case 5: return {&ArrowSpendConfig::atk5, &ArrowSpendConfig::type5, &ArrowSpendConfig::num5};
    case 6: return {&ArrowSpendConfig::atk6, &ArrowSpendConfig::type6, &ArrowSpendConfig::num6};
    case 7: return {&ArrowSpendConfig::atk7, &ArrowSpendConfig::type7, &ArrowSpendConfig::num7};
    default: return {};
  }
}

// The resource that pays a level: one of the wallet's kinds (gold to rebirth pills).
std::int32_t ResourceKind(const RowData& rd, int idx) {
  const std::int32_t v = rd.GetInt32(idx);
  // Checked while parsing, so a bad kind stops the load with its cell named instead of reaching a
  // payment later.
  if (v < static_cast<std::int32_t>(IdleResType::Money) || v > static_cast<std::int32_t>(IdleResType::Key3))
    ThrowConfigError(rd.Where(idx) + ": " + std::to_string(v) + " is not a resource kind (0 to 7)");
  return v;
}

}  // namespace

void ArrowSpendConfig::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  // Columns 1 to 21: attack, resource kind and count for each of the seven kinds.
  for (int k = 1; k <= 7; ++k) {
    // Used without a null check: the loop bound must stay within the kinds that ColumnsOf lists.
    const KindColumns c = ColumnsOf(k);
    // Kind 1 starts at column 1, kind 2 at 4 and kind 7 at 19, whose last cell is column 21; with
    // the id that makes kColumns, 22.
    const int col = 3 * k - 2;
    this->*c.atk = rd.GetCount(col);
    this->*c.type = ResourceKind(rd, col + 1);
    this->*c.num = rd.GetCount(col + 2);
  }
}

std::int32_t ArrowSpendConfig::Atk(int k) const {
  const auto c = ColumnsOf(k);
  // Applying a null member pointer is undefined, so an unknown kind is caught here and gives 0.
  return c.atk ? this->*c.atk : 0;
}

std::int32_t ArrowSpendConfig::Type(int k) const {
  const auto c = ColumnsOf(k);
  return c.type ? this->*c.type : 0;
}

std::int32_t ArrowSpendConfig::Num(int k) const {
  const auto c = ColumnsOf(k);
  return c.num ? this->*c.num : 0;
}

ArrowSpendConfigManager& ArrowSpendConfig::Manager() { return ArrowSpendConfigManager::GetInstance(); }

const game::ConfigMap<std::int32_t, ArrowSpendConfig>& ArrowSpendConfig::ConfigMap() { return Manager().Config_Dic(); }

const ArrowSpendConfig* ArrowSpendConfig::Get(std::int32_t id) { return Manager().GetConfigData(id); }

}  // namespace game
