#pragma once
// The table "cfg_Ta" of TaConfig records, process-wide, loaded on first use;
// its keys run 1, 2, ... without gaps. Main thread.

#include <cstdint>

#include "game/data/game_config_manager.h"
#include "game/data/ta_config.h"
#include "infra/singleton.h"

namespace game {

class TaConfigManager : public GameConfigManager<std::int32_t, TaConfig>, public infra::Singleton<TaConfigManager> {
 public:
  static constexpr const char* kFileName = "cfg_Ta";
  TaConfigManager() : GameConfigManager(kFileName) { RequireKeysFromOne(); }
  using infra::Singleton<TaConfigManager>::GetInstance;
};

}  // namespace game
