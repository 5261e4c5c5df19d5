// One pet shot's damage with eight learned skills (each looked up in the book catalogue), and
// the achievement counting that every fired projectile and every kill does.

#include <benchmark/benchmark.h>

#include "bench/game/support/game_bench.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace {

void NewGame() {
  game_bench::UseScratchStorage("idle_pet_bench");
  (void)game::IdleManager::GetInstance();  // a new game
}

void BM_PetGetDamage_EightSkills(benchmark::State& state) {
  engine::World world;
  NewGame();
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  game::IdlePetData& pet = *roster.GetBattlePet();
  pet.m_lv = 300;
  // The last book kinds of the catalogue: the longest lookups.
  const auto& books = game::IdlePetManagerTestAccess::PetSkill(roster);
  for (int i = 0; i < game::IdlePetData::kSlotCount && !books.empty(); ++i) {
    pet.m_skills[static_cast<std::size_t>(i)] =
        books[books.size() - 1 - static_cast<std::size_t>(i) % books.size()].m_id;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pet.GetDamage());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PetGetDamage_EightSkills);

void BM_AddCjNum_Projectile(benchmark::State& state) {
  engine::World world;
  NewGame();
  game::IdleCjManager& cj = game::IdleCjManager::GetInstance();
  for (auto _ : state) cj.AddCjNum(game::IdleCjType::发射箭矢, 1);
  benchmark::DoNotOptimize(game::IdleCjManagerTestAccess::CjData(cj).data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddCjNum_Projectile);

}  // namespace
