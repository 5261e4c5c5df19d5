/*
 * Exercises the per-player record store against a fresh directory on disk. Tests save, load or
 * remove records through a store, then check the files or what a second store reads from the same
 * directory. The record type has to be registered for serialization before a store encodes it,
 * which the fixture does in SetUp. The store works through futures, so a test calls get() before
 * it looks at the result, and load failures gather in one list shared by the fixture's stores.
 */
#include "net/server/server_data_base.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "tests/fresh_test_dir.h"

namespace net::server {
namespace {
namespace fs = std::filesystem;

// Field order matters: the tests build records by aggregate initialization, as in {"1", "甲", {1,
// 2}}.
struct StoredRecord {
  std::string playerID;
  std::string nickName;
  Bytes blob;
};

// The static initializer runs its lambda once per process, so SetUp can call this before each test
// while the type is registered a single time.
void RegisterStoredRecord() {
  static const bool done = [] {
    RecordBuilder<StoredRecord>("Test.Server.StoredRecord", TypeKind::Record)
        .Field("playerID", &StoredRecord::playerID)
        .Field("nickName", &StoredRecord::nickName)
        .Field("blob", &StoredRecord::blob)
        .Register();
    return true;
  }();
  (void)done;
}

class ServerDataBaseTest : public testing::Test {
 protected:
  using Store = ServerDataBase<StoredRecord>;

  void SetUp() override {
    RegisterStoredRecord();
    base_ = idle_test::FreshTestDir("server_data_base");
  }
  void TearDown() override { fs::remove_all(base_); }

  // A store whose load failures are collected.
  std::unique_ptr<Store> MakeStore() {
    // The callback captures the fixture, so a store must not outlive it. The mutex covers a
    // callback run on another thread; tests read the list without it, after get() on the load has
    // returned.
    return std::make_unique<Store>(base_, [this](const std::string& text) {
      std::lock_guard lock(mutex_);
      failures_.push_back(text);
    });
  }
  // Every path under the base directory.
  std::vector<fs::path> Tree() const {
    // Directories are listed too, but not the base itself, so an empty result means that nothing
    // at all was created.
    std::vector<fs::path> all;
    for (const auto& e : fs::recursive_directory_iterator(base_)) all.push_back(e.path());
    return all;
  }

  fs::path base_;
  std::mutex mutex_;
  std::vector<std::string> failures_;
};

TEST_F(ServerDataBaseTest, LoadsGoodFilesAndReportsAGarbageFile) {
  {
    // The block ends this store before the next one opens, so what is checked below can only have
    // come from disk.
    auto store = MakeStore();
    store->Save({"1", "甲", {1, 2}}).get();
    store->Save({"2", "乙", {}}).get();
  }
  fs::create_directories(base_ / "Data" / "junk");
  std::ofstream(base_ / "Data" / "junk" / "PlayerInfo.data") << "not a record at all";

  auto store = MakeStore();
  std::vector<std::string> handled;
  store->Load([&](const StoredRecord& r) { handled.push_back(r.playerID); }).get();

  // Order counts as well: the handler has to see 1 before 2, and nothing for the junk directory.
  EXPECT_EQ(handled, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(store->Players().size(), 2u);
  EXPECT_EQ((*store)["1"].nickName, "甲");
  EXPECT_EQ((*store)["1"].blob, (Bytes{1, 2}));
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_NE(failures_[0].find("junk"), std::string::npos);
}

TEST_F(ServerDataBaseTest, LoadKeepsAnEntryAlreadyPresent) {
  MakeStore()->Save({"7", "from file", {}}).get();
  auto store = MakeStore();
  // Both the second AddPlayer and the later load meet an identifier that is already held; neither
  // may replace the first entry.
  ASSERT_TRUE(store->AddPlayer({"7", "in memory", {}}));
  EXPECT_FALSE(store->AddPlayer({"7", "second", {}}));
  store->Load().get();
  EXPECT_EQ((*store)["7"].nickName, "in memory");
}

TEST_F(ServerDataBaseTest, SaveWithoutIdentifierFailsAtOnceAndCreatesNothing) {
  auto store = MakeStore();
  // There is no get() here: the exception has to leave Save itself, before any future is returned.
  EXPECT_THROW((void)store->Save({"", "nobody", {}}), std::invalid_argument);
  store->SaveAll().get();  // an empty identifier in the map is skipped too
  EXPECT_TRUE(Tree().empty());
}

TEST_F(ServerDataBaseTest, RemoveDeletesTheEntryAndItsDirectory) {
  auto store = MakeStore();
  store->AddPlayer({"42", "x", {}});
  store->Save((*store)["42"]).get();
  ASSERT_TRUE(fs::exists(base_ / "Data" / "42" / "PlayerInfo.data"));

  store->Remove("42").get();
  EXPECT_FALSE(store->Contains("42"));
  EXPECT_FALSE(fs::exists(base_ / "Data" / "42"));
  EXPECT_TRUE(fs::exists(base_ / "Data"));
  store->Remove("42").get();  // unknown now: nothing to do
}

TEST_F(ServerDataBaseTest, RecordWrittenAgainHoldsOnlyTheNewestEncoding) {
  auto store = MakeStore();
  // The 4096-byte blob makes the first file much longer than the second, so a tail left by writing
  // in place would break both comparisons.
  const StoredRecord big{"5", "big", Bytes(4096, 9)};
  const StoredRecord small{"5", "small", {}};
  store->Save(big).get();
  store->Save(small).get();
  EXPECT_EQ(store_files::ReadAll(store->PlayerFile("5")), NetConvert::Serialize(std::vector<Value>{ToValue(small)}));
  EXPECT_EQ(fs::file_size(store->PlayerFile("5")), NetConvert::Serialize(std::vector<Value>{ToValue(small)}).size());
}

TEST_F(ServerDataBaseTest, OverlappingSavesOfOneRecordNeverMix) {
  auto store = MakeStore();
  std::vector<std::thread> writers;
  // Writer w stores its number as the name and 100 + 300 * w bytes of that value: writer 2 writes
  // 700 bytes of 2. The name alone therefore predicts the whole blob.
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&store, w] {
      for (int i = 0; i < 10; ++i)
        (void)store->Save({"9", std::to_string(w), Bytes(100 + 300 * w, static_cast<std::uint8_t>(w))});
    });
  }
  for (auto& t : writers) t.join();
  store->SaveAll().get();  // runs after every save asked before it

  auto reloaded = MakeStore();
  reloaded->Load().get();
  // Any of the four writers may have been last, so the expected blob is worked out from the name
  // that was loaded.
  const StoredRecord r = (*reloaded)["9"];
  const int w = std::stoi(r.nickName);
  EXPECT_EQ(r.blob, Bytes(100 + 300 * w, static_cast<std::uint8_t>(w)));
  EXPECT_TRUE(failures_.empty());
}

TEST_F(ServerDataBaseTest, HostileIdentifiersStayInsideTheStore) {
  std::ofstream(base_ / "x") << "keep";
  const std::vector<std::string> ids = {"../../x", "..", ".", "a/b", "/etc/passwd", "%2E", "弓箭手"};
  {
    auto store = MakeStore();
    for (const auto& id : ids) {
      store->AddPlayer({id, "n", {}});
      store->Save({id, "n", {}}).get();
    }
  }
  // canonical() resolves links and dot segments, so the check below compares real locations.
  const fs::path data = fs::canonical(base_ / "Data");
  for (const auto& p : Tree()) {
    if (p == base_ / "x") continue;
    // Data itself gives "." and passes; a sibling such as base/y gives "../y" and fails. That is
    // why the planted file x is skipped.
    const fs::path rel = fs::canonical(p).lexically_relative(data);
    EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << p;
  }

  // A new store has to find the original identifiers again, which shows that directory names
  // decode back to them.
  auto store = MakeStore();
  store->Load().get();
  for (const auto& id : ids) {
    EXPECT_TRUE(store->Contains(id)) << id;
    store->Remove(id).get();
  }
  (void)store->Delete({"", "", {}}).get();
  EXPECT_TRUE(fs::is_empty(base_ / "Data"));
  EXPECT_TRUE(fs::exists(base_ / "x"));
}

// The EXPECT_THROW spans both the call and get(), so the error may arrive through the future,
// unlike the one for an empty identifier.
TEST_F(ServerDataBaseTest, FailedSaveReachesTheCallerAndKeepsTheRecord) {
  auto store = MakeStore();
  store->Save({"3", "kept", {}}).get();
  // A name longer than any directory name may be cannot be written.
  EXPECT_THROW(store->Save({std::string(300, 'z'), "", {}}).get(), fs::filesystem_error);
  auto reloaded = MakeStore();
  reloaded->Load().get();
  EXPECT_EQ((*reloaded)["3"].nickName, "kept");
}

}  // namespace
}  // namespace net::server
