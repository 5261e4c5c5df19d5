/*
 * Supplies the main function of the game's benchmarks and their throwaway data folders. main
 * removes its own flag and sets up the log before the benchmark library reads the arguments. Each
 * call of UseScratchStorage then makes a new folder and records it in one shared list, whose
 * destructor deletes the folders at a normal exit.
 */
#include "bench/game/support/game_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"

namespace game_bench {
namespace {

// The scratch folders made by this run; removed at exit.
struct ScratchFolders {
  std::vector<std::filesystem::path> made;
  ~ScratchFolders() {
    // With an error code remove_all reports failure without throwing, so one stubborn folder does
    // not stop the rest.
    std::error_code ec;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ec);
  }
};

ScratchFolders& Folders() {
  static ScratchFolders folders;
  return folders;
}

// Takes --verbose out of the arguments, so the benchmark library does not refuse it.
bool TakeVerboseFlag(int& argc, char** argv) {
  bool verbose = false;
  // Starts at 1 to keep the program name.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  return verbose;
}

}  // namespace

std::string UseScratchStorage(const std::string& name) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
  // mkdtemp replaces the X's in place, so from here on pattern holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror(("cannot make a scratch folder " + pattern).c_str());
    std::exit(1);
  }
  Folders().made.emplace_back(pattern);
  const std::string storage = pattern + "/";
  engine::Resources::SetPersistentDataPath(storage);
  return storage;
}

}  // namespace game_bench

int main(int argc, char** argv) {
  if (!game_bench::TakeVerboseFlag(argc, argv)) {
    engine::Debug::SetSink([](const engine::LogLine& line) {
      if (line.level != engine::LogLevel::Info) std::cerr << line.text << '\n';
    });
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
