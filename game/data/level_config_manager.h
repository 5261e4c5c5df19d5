#pragma once
// The table "cfg_Level" of LevelConfig records, process-wide, loaded on first use;
// its keys run 1, 2, ... without gaps. Main thread.

#include <cstdint>

#include "game/data/game_config_manager.h"
#include "game/data/level_config.h"
#include "infra/singleton.h"

namespace game {

class LevelConfigManager : public GameConfigManager<std::int32_t, LevelConfig>,
                           public infra::Singleton<LevelConfigManager> {
 public:
  static constexpr const char* kFileName = "cfg_Level";
  LevelConfigManager() : GameConfigManager(kFileName) { RequireKeysFromOne(); }
  using infra::Singleton<LevelConfigManager>::GetInstance;
};

}  // namespace game
