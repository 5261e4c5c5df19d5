#include "game/data/background_save_writer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include "game/data/save_storage.h"

namespace game {

BackgroundSaveWriter::BackgroundSaveWriter() : BackgroundSaveWriter(&SaveStorage::WriteAtomically) {}

BackgroundSaveWriter::BackgroundSaveWriter(WriteFunction write)
    : write_(std::move(write)), thread_([this] { Run(); }) {}

BackgroundSaveWriter::~BackgroundSaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  work_.notify_one();
  thread_.join();  // the writer empties the queue before it stops
}

void BackgroundSaveWriter::Submit(std::string path, std::vector<std::uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.path == path; });
    if (same != waiting_.end()) {
      same->bytes = std::move(bytes);  // the newest bytes, in the older one's place
      return;
    }
    waiting_.push_back({std::move(path), std::move(bytes)});
  }
  work_.notify_one();
}

void BackgroundSaveWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

std::vector<BackgroundSaveWriter::Result> BackgroundSaveWriter::TakeResults() {
  std::vector<std::vector<std::uint8_t>> spent;
  std::vector<Result> results;
  {
    std::lock_guard lock(mutex_);
    spent.swap(spent_);
    results.swap(results_);
  }
  return results;  // the written bytes are freed here, by the thread that made them
}

void BackgroundSaveWriter::Run() {
  // Below the main thread, so that waking the writer never takes the CPU from a frame.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    lock.unlock();
    Result result{std::move(job.path), false, {}};
    try {
      result.written = write_(result.path, job.bytes, result.error);
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    lock.lock();
    writing_ = false;
    results_.push_back(std::move(result));
    spent_.push_back(std::move(job.bytes));
    if (waiting_.empty()) idle_.notify_all();
  }
}

}  // namespace game
