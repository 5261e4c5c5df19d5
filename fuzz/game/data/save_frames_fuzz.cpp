// Starts the game on arbitrary bytes as its save file and plays a few seconds of it: a file the
// loader takes must give a game that runs (no sanitizer report, no frame that takes seconds, no
// memory that grows without bound; libFuzzer's -timeout and -rss_limit_mb watch the last two).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/backend/headless/headless_loop.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "game/core/game_scene.h"
#include "game/core/idle_manager.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace {

constexpr int kFrames = 600;  // ten seconds of play at 60 frames a second

const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    engine::Debug::SetSink([](const engine::LogLine&) {});
    engine::Resources::SetAssetsRoot(IDLE_FUZZ_ASSETS_DIR);
    platform::Ads::SetProvider(std::make_shared<platform::InstantAdProvider>());
    auto d = std::filesystem::temp_directory_path() / "idle_save_frames_fuzz";
    std::filesystem::create_directories(d);
    engine::Resources::SetPersistentDataPath(d.string() + "/");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
  std::ofstream(dir / game::IdleManager::kSaveFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::HeadlessLoop loop;
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  clock.m_ServerTime = 1.7e9;
  game::GameScene::Register();
  engine::SceneManager::LoadScene(game::GameScene::kName);
  loop.Step(kFrames);
  return 0;
}
