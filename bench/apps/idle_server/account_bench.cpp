// What one "Register" / "Login" costs the server (the Argon2id hash at the shipped and at the
// smallest cost) and what checking one uploaded save costs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/idle_server/password_hasher.h"
#include "apps/idle_server/save_validator.h"

namespace {

using idle_server::PasswordCost;
using idle_server::PasswordHasher;

void BM_HashPassword(benchmark::State& state, PasswordCost cost) {
  // The hasher is built before the loop, so an iteration times one Hash call and not the setup.
  const PasswordHasher hasher(cost);
  for (auto _ : state) benchmark::DoNotOptimize(hasher.Hash("Pass-1234"));
}
void BM_VerifyPassword(benchmark::State& state, PasswordCost cost) {
  const PasswordHasher hasher(cost);
  // Hashing once up front keeps that cost out of the result. The loop then checks the matching
  // password against the same hash, which is the path of a successful login.
  const std::string hash = hasher.Hash("Pass-1234");
  for (auto _ : state) benchmark::DoNotOptimize(hasher.Verify(hash, "Pass-1234"));
}
BENCHMARK_CAPTURE(BM_HashPassword, interactive, PasswordCost::Interactive())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VerifyPassword, interactive, PasswordCost::Interactive())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HashPassword, minimum, PasswordCost::Minimum())->Unit(benchmark::kMicrosecond);

void BM_CheckUploadedSave(benchmark::State& state) {
  const auto scratch = std::filesystem::temp_directory_path() / "idle_server_bench_scratch";
  idle_server::SaveValidator validator(IDLE_TEST_ASSETS_DIR, scratch.string());
  // The validator makes the save it will check, so no save file is needed. The same bytes are
  // checked in every iteration, and their size is reported next to the time.
  const auto save = validator.NewGameSave();
  for (auto _ : state) benchmark::DoNotOptimize(validator.IsValid(save));
  state.counters["bytes"] = static_cast<double>(save.size());
}
BENCHMARK(BM_CheckUploadedSave)->Unit(benchmark::kMicrosecond);

}  // namespace
