/*
 * Checks the file helpers behind saving: unique temporary names, the removal of leftover
 * temporaries beside a save, an atomic write, and reading a stream to its end. The folder test
 * works on real files in the system's temporary directory.
 */
#include "game/data/save_storage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(SaveStorage, TemporaryNamesAreNewForEveryWriteAndNameTheProcess) {
  std::set<std::string> names;
  for (int i = 0; i < 100; ++i) names.insert(SaveStorage::TempPath("/d/zhuwenjian.dat"));
  EXPECT_EQ(names.size(), 100u);
  // rfind with position 0 is a starts-with test; it looks at the first name in sorted order.
  EXPECT_EQ(names.begin()->rfind("/d/zhuwenjian.dat.tmp." + std::to_string(::getpid()) + ".", 0), 0u);
}

TEST(SaveStorage, StaleTemporariesGoAndEverythingElseStays) {
  const fs::path dir = fs::temp_directory_path() / ("save_storage_" + std::to_string(::getpid()));
  // Process ids get reused, so a folder left by an earlier run could hold files that upset the
  // listing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "zhuwenjian.dat").string();
  // Two names here are temporaries, one of the save and one of its .bak; both must go.
  for (const char* name : {"zhuwenjian.dat", "zhuwenjian.dat.bak", "zhuwenjian.dat.bad", "zhuwenjian.dat.tmp.12.0",
                           "zhuwenjian.dat.bak.tmp.12.3", "settings.json"})
    std::ofstream(dir / name) << "x";
  SaveStorage::RemoveStaleTemporaries(save);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
  EXPECT_EQ(left,
            (std::set<std::string>{"settings.json", "zhuwenjian.dat", "zhuwenjian.dat.bad", "zhuwenjian.dat.bak"}));
  std::string error;
  EXPECT_TRUE(SaveStorage::WriteAtomically(save, {1, 2, 3}, error)) << error;
  fs::remove_all(dir);
}

TEST(SaveStorage, ReadAllBytesReadsEverythingInChunks) {
  std::string data(10000, '\0');
  // The values wrap at 256 and include zero bytes, so a reader that stops at a zero fails.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  std::istringstream in(data);
  const Bytes all = SaveStorage::ReadAllBytes(in);
  ASSERT_EQ(all.size(), data.size());
  EXPECT_EQ(std::memcmp(all.data(), data.data(), data.size()), 0);
  std::istringstream empty;
  EXPECT_TRUE(SaveStorage::ReadAllBytes(empty).empty());
}

}  // namespace
}  // namespace game
