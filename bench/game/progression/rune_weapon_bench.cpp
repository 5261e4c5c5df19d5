// The damage of one arrow hit in a late game (six socketed runes among 200 owned, every weapon
// levelled), the rune bonus lookup alone, and a ten-rune draw that regroups 200 runes.

#include <benchmark/benchmark.h>

#include "bench/game/support/game_bench.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_weapon_manager.h"

namespace {

constexpr int kOwnedRunes = 200;

// A late game: arrow 0 at level 300 holding six runes, 194 more in the inventory.
void LateGame() {
  game_bench::UseScratchStorage("idle_rune_bench");
  game::IdleManager& manager = game::IdleManager::GetInstance();
  manager.GetArrowByIdx(0).Lev = 300;
  for (game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData())
    w.m_curLev = w.GetTopLev();
  game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  runes.GetAllFwData().clear();
  const auto& designs = runes.m_fwCfgData;
  for (int i = 0; i < kOwnedRunes; ++i) {
    game::IdleFwData fw;
    // The last designs of the catalogue: the longest lookups.
    fw.m_id = designs[designs.size() - 1 - static_cast<std::size_t>(i) % designs.size()].m_id;
    fw.m_lv = 5;
    runes.GetAllFwData().push_back(fw);
  }
  for (int s = 0; s < game::IdleFwManager::kSocketCount; ++s) runes.EquipFw(0, kOwnedRunes - 1 - s);
}

void BM_ArrowHitDamage_LateGame(benchmark::State& state) {
  engine::World world;
  LateGame();
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  for (auto _ : state) benchmark::DoNotOptimize(manager.GetMainDamage(0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrowHitDamage_LateGame);

void BM_RuneBuffValue_200Runes(benchmark::State& state) {
  engine::World world;
  LateGame();
  const game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  for (auto _ : state) benchmark::DoNotOptimize(runes.GetBuffValue(0, game::insType::Atk, 1000));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuneBuffValue_200Runes);

void BM_DrawTen_200Runes(benchmark::State& state) {
  engine::World world;
  LateGame();
  game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  const std::vector<game::IdleFwData> start = runes.GetAllFwData();
  for (auto _ : state) {
    state.PauseTiming();
    runes.GetAllFwData() = start;
    state.ResumeTiming();
    runes.GetTen();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTen_200Runes);

}  // namespace
