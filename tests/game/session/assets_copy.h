#pragma once
// A throw-away copy of the shipped assets folder, set as the assets root while it lives, so a
// test can break one file of the content.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/resources.h"

namespace game::testing {

class AssetsCopy {
 public:
  AssetsCopy() : previous_(engine::Resources::AssetsRoot()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("idle_assets_" + std::string(info ? info->name() : "x") + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::copy(IDLE_TEST_ASSETS_DIR, root_, std::filesystem::copy_options::recursive);
    engine::Resources::SetAssetsRoot(root_.string());
  }
  ~AssetsCopy() {
    engine::Resources::SetAssetsRoot(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  AssetsCopy(const AssetsCopy&) = delete;
  AssetsCopy& operator=(const AssetsCopy&) = delete;

  // Replaces the file at `relative` (e.g. "catalogue/weapons.json") with `text`.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc) << text;
  }
  // Cuts the file at `relative` to its first `bytes` bytes.
  void Truncate(const std::string& relative, std::uintmax_t bytes) const {
    std::filesystem::resize_file(root_ / relative, bytes);
  }

 private:
  std::string previous_;
  std::filesystem::path root_;
};

}  // namespace game::testing
