// Plugs the managers above the battle core into its seams (bonuses, achievement counters, the
// save file and the new game) before main runs. Built as an object file that every program
// linking `game` gets, so a program with the whole game always has them plugged in.

#include "game/core/battle_bonus_link.h"
#include "game/core/battle_cj_link.h"
#include "game/core/session_link.h"
#include "game/data/save_io.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/session/new_game.h"
#include "game/session/save_file.h"
#include "game/session/save_writes.h"

namespace game {
namespace {

void PlugBonuses() {
  BattleBonusLink& link = BattleBonusLink::Get();
  link.weaponBonus = [](insType type, std::int32_t value) {
    return IdleWeaponManager::GetInstance().GetBuffValue(type, value);
  };
  link.runeBonus = [](std::int32_t arrowId, insType type, std::int32_t value) {
    return IdleFwManager::GetInstance().GetBuffValue(arrowId, type, value);
  };
}

void PlugAchievements() {
  BattleCjLink::Get().addCjNum = [](IdleCjType type, std::int32_t num) {
    IdleCjManager::GetInstance().AddCjNum(type, num);
  };
}

void PlugSession() {
  SessionLink& link = SessionLink::Get();
  link.save = [](IdleManager& manager) { return SaveFile::Write(manager); };
  link.finishWrites = [](IdleManager& manager) { return SaveWrites::Finish(manager); };
  link.load = [](IdleManager& manager) { SaveFile::Load(manager); };
  link.readAll = [](const std::string& path) { return SaveFile::ReadAll(path); };
  link.apply = [](IdleManager& manager, const std::vector<std::uint8_t>& bytes) {
    SaveReader reader(bytes);
    return SaveFile::Apply(manager, reader, false);
  };
  link.newGame = [] { NewGame::ResetManagers(); };
}

[[maybe_unused]] const bool kPlugged = [] {
  PlugBonuses();
  PlugAchievements();
  PlugSession();
  return true;
}();

}  // namespace
}  // namespace game
