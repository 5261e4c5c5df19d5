/*
 * Checks that a text resource is found under the assets root with or without its extension, and
 * how the persistent data path is chosen.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Resources, FindsFileWithOrWithoutExtension) {
  const auto dir = std::filesystem::temp_directory_path() / "idle_resources_test";
  std::filesystem::create_directories(dir / "config");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadText reads it.
  std::ofstream(dir / "config" / "cfg_X.csv") << "a,b\n";
  engine::Resources::SetAssetsRoot(dir.string());
  EXPECT_EQ(engine::Resources::LoadText("config/cfg_X"), "a,b\n");
  EXPECT_EQ(engine::Resources::LoadText("config/cfg_X.csv"), "a,b\n");
  EXPECT_FALSE(engine::Resources::LoadText("config/missing").has_value());
  std::filesystem::remove_all(dir);
}

TEST(Resources, PersistentPathEndsWithSeparator) {
  // A given first path wins; with null, the second is used with .local/share added.
  EXPECT_EQ(engine::Resources::DefaultPersistentDataPath("/x/share", "/home/u"), "/x/share/idle_archer/");
  EXPECT_EQ(engine::Resources::DefaultPersistentDataPath(nullptr, "/home/u"), "/home/u/.local/share/idle_archer/");
  EXPECT_EQ(engine::Resources::DefaultPersistentDataPath("", ""), "idle_archer_data/");
}

}  // namespace
