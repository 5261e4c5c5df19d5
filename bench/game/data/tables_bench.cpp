// Loading the shipped stage table (4000 rows) and looking rows up by key.
#include <benchmark/benchmark.h>

#include "engine/resources/resources.h"
#include "game/data/game_config_manager.h"
#include "game/data/level_config.h"

namespace {

void BM_LoadStageTable(benchmark::State& state) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  for (auto _ : state) {
    // The table is built anew in each iteration, so the time covers a full load and the release of
    // the table.
    game::GameConfigManager<std::int32_t, game::LevelConfig> table("cfg_Level");
    benchmark::DoNotOptimize(table.Config_Dic().size());
  }
}
BENCHMARK(BM_LoadStageTable)->Unit(benchmark::kMillisecond);

void BM_StageRowLookup(benchmark::State& state) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  // Fetched before the loop, so a load on first use is not timed.
  const auto& map = game::LevelConfig::ConfigMap();
  std::int32_t stage = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.at(stage).hp);
    // Walks the keys 1 to 4000 and wraps: 3999 gives 4000, and 4000 gives 1.
    stage = stage % 4000 + 1;
  }
}
BENCHMARK(BM_StageRowLookup);

}  // namespace
