/*
 * Creates real files, links, a pipe and a folder in a directory of its own, then checks which of
 * them ReadRegularFile accepts under a limit of 16 bytes. Success shows as `bytes` being set;
 * otherwise `error` contains the path and `missing` tells an absent file from an unsuitable one.
 */
#include "game/data/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("regular_file_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  [[nodiscard]] std::string At(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(RegularFileTest, ReadsARegularFileAndOneBehindALink) {
  // The unnamed stream closes at the end of the statement, so the text is in the file before it is
  // read.
  std::ofstream(At("save")) << "abc";
  fs::create_symlink(At("save"), At("link"));
  for (const char* name : {"save", "link"}) {
    const RegularFileRead read = ReadRegularFile(At(name), 16);
    ASSERT_TRUE(read.bytes) << name << ": " << read.error;
    EXPECT_EQ(*read.bytes, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  }
}

TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileOfAtMostTheLimit) {
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);  // a blocking open would never return
  fs::create_directory(At("dir"));
  // 17 bytes is one over the limit, the smallest size that has to be refused.
  std::ofstream(At("big")) << std::string(17, 'x');
  // A link whose target does not exist counts as missing, just like a name that is absent.
  fs::create_symlink(At("nowhere"), At("dangling"));
  struct Case {
    const char* name;
    bool missing;
  };
  for (const Case c :
       {Case{"fifo", false}, Case{"dir", false}, Case{"big", false}, Case{"dangling", true}, Case{"absent", true}}) {
    const RegularFileRead read = ReadRegularFile(At(c.name), 16);
    EXPECT_FALSE(read.bytes) << c.name;
    EXPECT_NE(read.error.find(At(c.name)), std::string::npos) << read.error;
    EXPECT_EQ(read.missing, c.missing) << c.name;
  }
}

}  // namespace
}  // namespace game
