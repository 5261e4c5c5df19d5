#pragma once
// One row of the arrow cost table "cfg_ArrowSpend", keyed by arrow level: for arrow kinds 1 to 7
// (arrow positions 0 to 6) the base attack at this level, the resource that pays the next level
// and its price. Read once on first use; main thread.

#include <cstdint>

#include "game/data/config_map.h"
#include "game/data/game_config.h"

namespace game {

class ArrowSpendConfigManager;

class ArrowSpendConfig : public IGameConfig {
 public:
  static constexpr int kKinds = 7;
  static constexpr int kColumns = 22;

  std::int32_t id = 0;  // the arrow level
  std::int32_t atk1 = 0;
  std::int32_t type1 = 0;  // IdleResType paying the next level
  std::int32_t num1 = 0;
  std::int32_t atk2 = 0;
  std::int32_t type2 = 0;  // IdleResType paying the next level
  std::int32_t num2 = 0;
  std::int32_t atk3 = 0;
  std::int32_t type3 = 0;  // IdleResType paying the next level
  std::int32_t num3 = 0;
  std::int32_t atk4 = 0;
  std::int32_t type4 = 0;  // IdleResType paying the next level
  std::int32_t num4 = 0;
  std::int32_t atk5 = 0;
  std::int32_t type5 = 0;  // IdleResType paying the next level
  std::int32_t num5 = 0;
  std::int32_t atk6 = 0;
  std::int32_t type6 = 0;  // IdleResType paying the next level
  std::int32_t num6 = 0;
  std::int32_t atk7 = 0;
  std::int32_t type7 = 0;  // IdleResType paying the next level
  std::int32_t num7 = 0;

  void ParseRow(const RowData& rd) override;

  // Kind `k` (1 to 7); 0 for any other k.
  [[nodiscard]] std::int32_t Atk(int k) const;
  [[nodiscard]] std::int32_t Type(int k) const;
  [[nodiscard]] std::int32_t Num(int k) const;

  // The table (loaded on first use; a content error throws ConfigError), its rows, and the row
  // of level `id` or null.
  [[nodiscard]] static ArrowSpendConfigManager& Manager();
  [[nodiscard]] static const game::ConfigMap<std::int32_t, ArrowSpendConfig>& ConfigMap();
  [[nodiscard]] static const ArrowSpendConfig* Get(std::int32_t id);
};

}  // namespace game
