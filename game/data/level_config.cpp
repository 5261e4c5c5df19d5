#include "game/data/level_config.h"

#include "game/data/level_config_manager.h"

namespace game {

void LevelConfig::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  hp = rd.GetInt32(1);
  bosshp = rd.GetInt32(2);
  bossnum = rd.GetInt32(3);
}

LevelConfigManager& LevelConfig::Manager() { return LevelConfigManager::GetInstance(); }

const game::ConfigMap<std::int32_t, LevelConfig>& LevelConfig::ConfigMap() { return Manager().Config_Dic(); }

const LevelConfig* LevelConfig::Get(std::int32_t id) { return Manager().GetConfigData(id); }

}  // namespace game
