/*
 * The constructor points the global assets root at a new temporary folder, Write fills it, and the
 * destructor restores the old root and deletes the folder. Create it before the code under test
 * loads a table.
 */
#pragma once
// Test helper: a throw-away assets folder holding config/<name>.csv files, set as the assets
// root while it lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/resources/resources.h"

namespace game::testing {

class TableFolder {
 public:
  TableFolder() : previous_(engine::Resources::AssetsRoot()) {
    // Null when no test is running, hence the fallback name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("idle_tables_" + std::string(info ? info->name() : "x") + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "config");
    engine::Resources::SetAssetsRoot(root_.string());
  }
  ~TableFolder() {
    engine::Resources::SetAssetsRoot(previous_);
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TableFolder(const TableFolder&) = delete;
  TableFolder& operator=(const TableFolder&) = delete;

  void Write(const std::string& name, std::string_view text) const {
    std::ofstream out(root_ / "config" / (name + ".csv"), std::ios::binary);
    out << text;
  }

 private:
  std::string previous_;
  std::filesystem::path root_;
};

}  // namespace game::testing
