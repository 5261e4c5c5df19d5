/*
 * Forwards to the table's manager from here because the manager's header itself needs LevelConfig
 * to be complete.
 */
#include "game/data/level_config.h"

#include "game/data/level_config_manager.h"

namespace game {

LevelConfigManager& LevelConfig::Manager() { return LevelConfigManager::GetInstance(); }

const game::ConfigMap<std::int32_t, LevelConfig>& LevelConfig::ConfigMap() { return Manager().Config_Dic(); }

const LevelConfig* LevelConfig::Get(std::int32_t id) { return Manager().GetConfigData(id); }

}  // namespace game
