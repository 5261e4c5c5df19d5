/*
 * Drives a writer that saves on its own thread, mostly through write functions supplied by the
 * tests so that the moment of a write is under control. GatedDisk stops the writer thread inside a
 * write; the test then queues more bytes, opens the gate, and calls Flush before looking at what
 * was written. The last test uses the writer's own file output and reads the result back through
 * SaveStorage.
 */
#include "game/data/background_save_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/data/save_storage.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A write function that records what it writes and holds the first write until released.
struct GatedDisk {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false;
  bool released = false;
  std::vector<std::pair<std::string, Bytes>> written;

  BackgroundSaveWriter::WriteFunction Function() {
    // Runs on the writer's thread and keeps a pointer to this disk, so the disk has to be declared
    // before the writer: locals are destroyed in reverse order.
    return [this](const std::string& path, const Bytes& bytes, std::string& error) {
      std::unique_lock lock(mutex);
      started = true;
      changed.notify_all();
      changed.wait(lock, [this] { return released; });
      written.emplace_back(path, bytes);
      if (path == "full") error = "no space left";
      return path != "full";
    };
  }
  void WaitUntilStarted() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return started; });
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

TEST(BackgroundSaveWriter, NewestBytesOfAPathWinAndTheOrderIsKept) {
  GatedDisk disk;
  BackgroundSaveWriter writer(disk.Function());
  writer.Submit("a", {1});
  // Without this wait the 1 might still be queued, and later bytes for "a" would replace it,
  // leaving two writes instead of three.
  disk.WaitUntilStarted();  // the writer holds "a" = 1
  writer.Submit("a", {2});
  writer.Submit("b", {3});
  writer.Submit("a", {4});  // replaces the waiting 2, keeps its place before "b"
  disk.Release();
  writer.Flush();
  const std::vector<std::pair<std::string, Bytes>> expected{{"a", {1}}, {"a", {4}}, {"b", {3}}};
  EXPECT_EQ(disk.written, expected);
}

TEST(BackgroundSaveWriter, OutcomesComeBackInOrderWithTheError) {
  GatedDisk disk;
  disk.Release();
  BackgroundSaveWriter writer(disk.Function());
  writer.Submit("full", {1});
  writer.Flush();
  writer.Submit("ok", {2});
  writer.Flush();
  const auto results = writer.TakeResults();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].path, "full");
  EXPECT_FALSE(results[0].written);
  EXPECT_EQ(results[0].error, "no space left");
  EXPECT_TRUE(results[1].written);
  EXPECT_TRUE(writer.TakeResults().empty());
}

TEST(BackgroundSaveWriter, ClosingWaitsForTheLastWrite) {
  std::vector<std::string> written;
  {
    BackgroundSaveWriter writer([&](const std::string& path, const Bytes&, std::string&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a slow disk
      written.push_back(path);
      return true;
    });
    // There is no Flush here: leaving the scope destroys the writer, and that alone has to finish
    // both writes.
    writer.Submit("first", {1});
    writer.Submit("last", {2});
  }
  EXPECT_EQ(written, (std::vector<std::string>{"first", "last"}));
}

TEST(BackgroundSaveWriter, WritesTheFileDurablyByDefault) {
  const auto dir = std::filesystem::temp_directory_path() / ("bg_writer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "zhuwenjian.dat").string();
  {
    BackgroundSaveWriter writer;
    writer.Submit(path, {1, 2});
    // Puts {1, 2} on disk before the next submit. If both were queued together, the newer bytes
    // would replace them and the backup checked below would not hold {1, 2}.
    writer.Flush();
    writer.Submit(path, {3, 4, 5});
  }
  EXPECT_EQ(SaveStorage::ReadFile(path), (Bytes{3, 4, 5}));
  EXPECT_EQ(SaveStorage::ReadFile(SaveStorage::BackupPath(path)), (Bytes{1, 2}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
