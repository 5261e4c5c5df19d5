/*
 * Takes a lock on a folder several times within one process and checks that the hold belongs to
 * one object, follows it when moved and ends when it is destroyed.
 */
#include "game/data/data_folder_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderLock, OneHolderAtATimeAndTheSecondIsToldWho) {
  const fs::path dir = fs::temp_directory_path() / ("folder_lock_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  {
    auto first = DataFolderLock::Acquire(dir.string(), error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(DataFolderLock::Acquire(dir.string(), error));
    EXPECT_NE(error.find("in use by another game (process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << error;
    DataFolderLock moved = std::move(*first);  // the hold goes with the object
    // Destroying the moved-from object must not release the lock, which now belongs to `moved`;
    // the next attempt checks that.
    first.reset();
    EXPECT_FALSE(DataFolderLock::Acquire(dir.string(), error));
  }
  EXPECT_TRUE(DataFolderLock::Acquire(dir.string(), error)) << error;  // released with its holder
  EXPECT_FALSE(DataFolderLock::Acquire((dir / "no such folder").string(), error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace game
