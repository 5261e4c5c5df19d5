/*
 * Forwards the static table accessors of TaConfig to the TaConfigManager singleton, so a first
 * call to any of them creates it.
 */
#include "game/data/ta_config.h"

#include "game/data/ta_config_manager.h"

namespace game {

TaConfigManager& TaConfig::Manager() { return TaConfigManager::GetInstance(); }

const game::ConfigMap<std::int32_t, TaConfig>& TaConfig::ConfigMap() { return Manager().Config_Dic(); }

const TaConfig* TaConfig::Get(std::int32_t id) { return Manager().GetConfigData(id); }

}  // namespace game
