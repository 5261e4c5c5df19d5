// One save (encode, synced temporary file, backup link, rename; or the encoding only, with the
// writing on the writer thread) and one load (read, check on scratch copies, apply) of a
// late-game state: 40 pets, 200 runes, every achievement tier taken.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/game/support/game_bench.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/session/save_file.h"
#include "game/session/save_writes.h"
#include "game/data/timer_check_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/progression/cj_manager_access.h"

namespace {

void LateGame() {
  game_bench::UseScratchStorage("idle_save_bench");
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  clock.m_ServerTime = 1.7e9;
  game::IdleManager& m = game::IdleManager::GetInstance();
  game::IdleManagerTestAccess::GqId(m) = 3500;
  game::IdlePetManager& pets = game::IdlePetManager::GetInstance();
  while (pets.GetAllPets().size() < 40) pets.CreatePetByType(game::IdlePetQuality::ChuanShuo);
  game::IdleFwManager& runes = game::IdleFwManager::GetInstance();
  for (int i = 0; i < 200; ++i) {
    game::IdleFwData rune;
    rune.m_id = runes.m_fwCfgData.at(static_cast<std::size_t>(i) % runes.m_fwCfgData.size()).m_id;
    rune.m_lv = 1 + i % game::IdleFwData::kMaxLv;
    runes.GetAllFwData().push_back(rune);
  }
  for (game::IdleCjConfigData& cj : game::IdleCjManagerTestAccess::CjData(game::IdleCjManager::GetInstance())) {
    cj.m_curLv = game::IdleCjConfigData::kLastLv;
    cj.m_curValue = 1'000'000;
    cj.m_isGet.fill(true);
  }
  game::testing::WalletState(game::IdleResManager::GetInstance()).m_money = 1e15;
}

// The frame's part of a save: all of it in the calling thread, or (argument 1) the encoding only,
// the bytes handed to the writer thread. max_frame_us: the longest single save seen; over_1ms:
// how many saves took longer than 1 ms (a loaded machine also preempts the thread now and then).
void BM_SaveLateGame(benchmark::State& state) {
  engine::World world;
  LateGame();
  game::IdleManager& m = game::IdleManager::GetInstance();
  game::SaveWrites::UseBackground(state.range(0) != 0);
  double longest = 0.0;
  std::int64_t over = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!m.SaveByBin()) state.SkipWithError("save failed");
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, us);
    if (us > 1000.0) ++over;
  }
  game::SaveWrites::UseBackground(false);
  state.counters["max_frame_us"] = longest;
  state.counters["over_1ms"] = static_cast<double>(over);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(m.GetPath())));
}
BENCHMARK(BM_SaveLateGame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadLateGame(benchmark::State& state) {
  engine::World world;
  LateGame();
  game::IdleManager& m = game::IdleManager::GetInstance();
  if (!m.SaveByBin()) state.SkipWithError("save failed");
  for (auto _ : state) {
    m.LoadData();
    benchmark::DoNotOptimize(m.GetGqId());
  }
  if (game::IdlePetManager::GetInstance().GetAllPets().size() != 40) state.SkipWithError("load lost pets");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(m.GetPath())));
}
BENCHMARK(BM_LoadLateGame)->Unit(benchmark::kMicrosecond);

// The encoding alone: the control for max_frame_us and over_1ms above.
void BM_SerializeLateGame(benchmark::State& state) {
  engine::World world;
  LateGame();
  game::IdleManager& m = game::IdleManager::GetInstance();
  double longest = 0.0;
  std::int64_t over = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(game::SaveFile::Serialize(m));
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, us);
    if (us > 1000.0) ++over;
  }
  state.counters["max_frame_us"] = longest;
  state.counters["over_1ms"] = static_cast<double>(over);
}
BENCHMARK(BM_SerializeLateGame)->Unit(benchmark::kMicrosecond);

}  // namespace
