#include "game/data/arrow_spend_config.h"

#include "game/data/arrow_spend_config_manager.h"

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

}  // namespace

void ArrowSpendConfig::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  atk1 = rd.GetInt32(1);
  type1 = rd.GetInt32(2);
  num1 = rd.GetInt32(3);
  atk2 = rd.GetInt32(4);
  type2 = rd.GetInt32(5);
  num2 = rd.GetInt32(6);
  atk3 = rd.GetInt32(7);
  type3 = rd.GetInt32(8);
  num3 = rd.GetInt32(9);
  atk4 = rd.GetInt32(10);
  type4 = rd.GetInt32(11);
  num4 = rd.GetInt32(12);
  atk5 = rd.GetInt32(13);
  type5 = rd.GetInt32(14);
  num5 = rd.GetInt32(15);
  atk6 = rd.GetInt32(16);
  type6 = rd.GetInt32(17);
  num6 = rd.GetInt32(18);
  atk7 = rd.GetInt32(19);
  type7 = rd.GetInt32(20);
  num7 = rd.GetInt32(21);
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
