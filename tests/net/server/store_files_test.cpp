/*
 * Checks the file helpers beneath the record store: identifiers become single directory names and
 * turn back, files are replaced whole, and one entry of a directory is removed at a time. Name
 * coding is tested on strings alone; the other tests work in a directory that the fixture makes
 * before each of them and deletes afterwards.
 */
#include "net/server/store_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/fresh_test_dir.h"

namespace net::server::store_files {
namespace {
namespace fs = std::filesystem;

// In these cases letters, digits, '_' and '-' stay, while other bytes become '%' and two uppercase
// hex digits: "弓" is three UTF-8 bytes, hence %E5%BC%93. The case with a zero byte passes its
// length, since the literal would otherwise end at that byte.
TEST(StoreFiles, EncodeNameIsSafeAndReversible) {
  const struct {
    std::string id, name;
  } cases[] = {
      {"10086", "10086"},
      {"Player_one-2", "Player_one-2"},
      {".", "%2E"},
      {"..", "%2E%2E"},
      {"../../x", "%2E%2E%2F%2E%2E%2Fx"},
      {"a\\b", "a%5Cb"},
      {"100%", "100%25"},
      {"弓", "%E5%BC%93"},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeName(c.id), c.name);
    EXPECT_EQ(DecodeName(c.name), c.id) << c.name;
  }
}

TEST(StoreFiles, DecodeNameRefusesNamesEncodeNameNeverMakes) {
  // An identifier has one spelling only, so lowercase hex (%2e) and an escape for a character that
  // needs none (%41 is 'A') are refused along with cut or malformed escapes.
  for (const char* name : {"a.b", "%2", "%", "%zz", "%2e", "%41", "a/b"})
    EXPECT_EQ(DecodeName(name), std::nullopt) << name;
}

class StoreFilesDir : public testing::Test {
 protected:
  void SetUp() override { dir_ = idle_test::FreshTestDir("store_files"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(StoreFilesDir, ReplaceFileHoldsExactlyTheNewBytes) {
  const fs::path file = dir_ / "record";
  ReplaceFile(file, std::vector<std::uint8_t>(1000, 7));
  ReplaceFile(file, std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_EQ(ReadAll(file), (std::vector<std::uint8_t>{1, 2, 3}));
  // One entry means that no temporary file stayed beside the record.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StoreFilesDir, ReplaceFileTakesAPathRelativeToTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  // A bare file name has an empty parent path, the edge case here. EXPECT_NO_THROW also lets the
  // test go on to restore the working directory, which the whole process shares.
  EXPECT_NO_THROW(ReplaceFile("ready", std::vector<std::uint8_t>{4, 2}));
  fs::current_path(before);
  EXPECT_EQ(ReadAll(dir_ / "ready"), (std::vector<std::uint8_t>{4, 2}));
}

TEST_F(StoreFilesDir, FailedReplaceThrowsAndLeavesNoTemporary) {
  const fs::path target = dir_ / "record";
  fs::create_directories(target / "child");  // a directory cannot be renamed over
  EXPECT_THROW(ReplaceFile(target, std::vector<std::uint8_t>{1}), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(target / "child"));
  // The single entry is the target directory itself; a leftover temporary would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StoreFilesDir, RemoveEntryRemovesOnlyOnePlainEntry) {
  const fs::path store = dir_ / "Data";
  fs::create_directories(store / "a" / "deep");
  fs::create_directories(dir_ / "outside");
  fs::create_symlink(dir_ / "outside", store / "link");

  // "a/deep" exists but is not a direct entry, while "missing" is a plain name with nothing behind
  // it; both give false.
  for (const char* name : {"", ".", "..", "../outside", "a/deep", "missing"})
    EXPECT_FALSE(RemoveEntry(store, name)) << name;
  EXPECT_TRUE(fs::exists(store / "a" / "deep"));

  // Removing the link must not follow it to the directory outside.
  EXPECT_TRUE(RemoveEntry(store, "link"));
  EXPECT_TRUE(fs::exists(dir_ / "outside"));
  EXPECT_TRUE(RemoveEntry(store, "a"));
  EXPECT_FALSE(fs::exists(store / "a"));
  EXPECT_TRUE(fs::exists(store));
}

}  // namespace
}  // namespace net::server::store_files
