#pragma once
// Writes save files on a thread of its own, so that no frame waits for the disk. The main
// thread hands over the encoded bytes; the writer's thread writes them with the durable write
// (SaveStorage::WriteAtomically: temporary file, sync, backup, rename). At most one write of a
// path waits: newer bytes for that path replace the waiting ones in their place; writes run
// in the order they were handed over; Flush, and the destructor (a normal close), wait until
// everything handed over is written. Outcomes come back through TakeResults.
// Submit, Flush and TakeResults: one owning thread (the main thread).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

class BackgroundSaveWriter {
 public:
  // Writes `bytes` to `path`; false with `error` set when it could not.
  using WriteFunction =
      std::function<bool(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)>;
  struct Result {
    std::string path;
    bool written = false;
    std::string error;
  };

  // The durable write by default.
  BackgroundSaveWriter();
  explicit BackgroundSaveWriter(WriteFunction write);
  // Waits for every write handed over, then stops the thread.
  ~BackgroundSaveWriter();
  BackgroundSaveWriter(const BackgroundSaveWriter&) = delete;
  BackgroundSaveWriter& operator=(const BackgroundSaveWriter&) = delete;

  // Queues the bytes of `path` (never blocks on the disk).
  void Submit(std::string path, std::vector<std::uint8_t> bytes);
  // Waits until every write handed over so far has run.
  void Flush();
  // Outcomes of the writes that ran since the last call, in the order they ran (also frees the
  // written bytes).
  [[nodiscard]] std::vector<Result> TakeResults();

 private:
  static constexpr int kNiceness = 10;  // the writer thread's priority below the others
  struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
  };
  void Run();

  WriteFunction write_;
  std::mutex mutex_;
  std::condition_variable work_;  // a job or the stop for the writer
  std::condition_variable idle_;  // nothing waiting and nothing being written
  std::deque<Job> waiting_;
  bool writing_ = false;
  bool stop_ = false;
  std::vector<Result> results_;
  // Bytes already written, handed back so that the thread that allocated them frees them (a
  // free from the writer would take the main thread's allocator lock, and a writer preempted
  // while holding it would stall a frame).
  std::vector<std::vector<std::uint8_t>> spent_;
  std::thread thread_;  // started last, once the rest is ready
};

}  // namespace game
