// Feeds arbitrary bytes to the save loader as a cloud download: it must refuse them or take
// them whole, and what it took must save and load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/session/save_file.h"
#include "game/data/timer_check_manager.h"

namespace {

struct Game {
  Game() {
    engine::Debug::SetSink([](const engine::LogLine&) {});
    engine::Resources::SetAssetsRoot(IDLE_FUZZ_ASSETS_DIR);
    const auto dir = std::filesystem::temp_directory_path() / "idle_save_fuzz";
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / game::IdleManager::kSaveFileName);
    engine::Resources::SetPersistentDataPath(dir.string() + "/");
    world = std::make_unique<engine::World>();
    game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
    clock.m_isGetServer = true;
    clock.m_ServerTime = 1.7e9;
    (void)game::IdleManager::GetInstance();
  }
  std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  game::IdleManager& manager = game::IdleManager::GetInstance();
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (manager.LoadFronData(bytes)) {
    const std::vector<std::uint8_t> again = game::SaveFile::Serialize(manager);
    if (!game::SaveFile::IsValid(again)) std::abort();
  }
  return 0;
}
