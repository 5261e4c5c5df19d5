#include "game/data/arrow_spend_config.h"

#include "game/data/arrow_spend_config_manager.h"
#include "game/data/config_error.h"
#include "game/vocabulary/idle_types.h"

namespace game {
namespace {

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
  if (v < static_cast<std::int32_t>(IdleResType::Money) || v > static_cast<std::int32_t>(IdleResType::Key3))
    ThrowConfigError(rd.Where(idx) + ": " + std::to_string(v) + " is not a resource kind (0 to 7)");
  return v;
}

}  // namespace

void ArrowSpendConfig::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  atk1 = rd.GetCount(1);
  type1 = ResourceKind(rd, 2);
  num1 = rd.GetCount(3);
  atk2 = rd.GetCount(4);
  type2 = ResourceKind(rd, 5);
  num2 = rd.GetCount(6);
  atk3 = rd.GetCount(7);
  type3 = ResourceKind(rd, 8);
  num3 = rd.GetCount(9);
  atk4 = rd.GetCount(10);
  type4 = ResourceKind(rd, 11);
  num4 = rd.GetCount(12);
  atk5 = rd.GetCount(13);
  type5 = ResourceKind(rd, 14);
  num5 = rd.GetCount(15);
  atk6 = rd.GetCount(16);
  type6 = ResourceKind(rd, 17);
  num6 = rd.GetCount(18);
  atk7 = rd.GetCount(19);
  type7 = ResourceKind(rd, 20);
  num7 = rd.GetCount(21);
}

std::int32_t ArrowSpendConfig::Atk(int k) const {
  const auto c = ColumnsOf(k);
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
