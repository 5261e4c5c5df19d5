// The damage of one arrow hit with all ten bonus slots open, as a monster asks for it.

#include <benchmark/benchmark.h>

#include "bench/game/support/game_bench.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "tests/game/core/wallet_access.h"

namespace {

void PrepareLevel999Arrows() {
  game_bench::UseScratchStorage("idle_damage_bench");
  game::IdleManager& manager = game::IdleManager::GetInstance();  // a new game
  for (game::IdleArrowData& arrow : manager.m_arrowData) {
    arrow.IsUnlock = true;
    arrow.Lev = 999;  // slots 0 to 9 open
    arrow.m_qhLv = 50;
    arrow.m_bjL = 30;
    arrow.m_bjSh = 180;
  }
}

void BM_GetMainDamage_AllSlotsOpen(benchmark::State& state) {
  engine::World world;
  PrepareLevel999Arrows();
  game::testing::WalletState(game::IdleResManager::GetInstance()).m_isDoubleDamage = state.range(0) != 0;
  game::IdleManager& manager = game::IdleManager::GetInstance();
  std::int32_t arrow = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.GetMainDamage(arrow));
    arrow = arrow == 6 ? 0 : arrow + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetMainDamage_AllSlotsOpen)->Arg(0)->Arg(1);

}  // namespace
