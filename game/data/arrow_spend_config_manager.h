#pragma once
// The table "cfg_ArrowSpend" of ArrowSpendConfig records, process-wide, loaded on first use;
// its keys run 1, 2, ... without gaps. Main thread.

#include <cstdint>

#include "game/data/game_config_manager.h"
#include "game/data/arrow_spend_config.h"
#include "infra/singleton.h"

namespace game {

class ArrowSpendConfigManager : public GameConfigManager<std::int32_t, ArrowSpendConfig>,
                                public infra::Singleton<ArrowSpendConfigManager> {
 public:
  static constexpr const char* kFileName = "cfg_ArrowSpend";
  ArrowSpendConfigManager() : GameConfigManager(kFileName) { RequireKeysFromOne(); }
  using infra::Singleton<ArrowSpendConfigManager>::GetInstance;
};

}  // namespace game
