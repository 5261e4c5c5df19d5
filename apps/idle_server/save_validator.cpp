/*
 * Runs the game's save code inside a private engine world to check uploaded bytes or write a new
 * game's save. Both calls take the process-wide lock, prepare the world on first use and make it
 * current before they touch the game's managers.
 */
#include "apps/idle_server/save_validator.h"

#include <chrono>
#include <filesystem>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/session/save_file.h"
#include "game/data/timer_check_manager.h"

namespace idle_server {

SaveValidator::SaveValidator(std::string assetsDirectory, std::string scratchDirectory)
    : assetsDirectory_(std::move(assetsDirectory)), scratchDirectory_(std::move(scratchDirectory)) {}

// Takes the lock so that the world is not destroyed while another validator is using the
// process-wide managers.
SaveValidator::~SaveValidator() {
  std::lock_guard lock(Lock());
  world_.reset();
}

std::mutex& SaveValidator::Lock() {
  static std::mutex lock;
  return lock;
}

void SaveValidator::Prepare() {
  if (world_) return;
  // The game's reader logs through the engine; its verdict is what the server reports.
  engine::Debug::SetSink([](const engine::LogLine&) {});
  engine::Resources::SetAssetsRoot(assetsDirectory_);
  // The managers get a storage folder of their own, so they never see a player's save.
  std::filesystem::create_directories(scratchDirectory_);
  engine::Resources::SetPersistentDataPath(scratchDirectory_ + "/");
  world_ = std::make_unique<engine::World>();
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  // Seconds since the epoch, with fractions, read once when the world is made and not refreshed by
  // later checks.
  clock.m_ServerTime = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  (void)game::IdleManager::GetInstance();
}

bool SaveValidator::IsValid(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(Lock());
  Prepare();
  // Needed on each call: another validator may have made its own world current since the last one.
  world_->MakeCurrent();
  return game::SaveFile::IsValid(bytes);
}

std::vector<std::uint8_t> SaveValidator::NewGameSave() {
  std::lock_guard lock(Lock());
  Prepare();
  world_->MakeCurrent();
  return game::SaveFile::Serialize(game::IdleManager::GetInstance());
}

}  // namespace idle_server
