#include "game/data/background_save_writer.h"

#include <algorithm>
#include <exception>
#include <utility>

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
  std::lock_guard lock(mutex_);
  return std::exchange(results_, {});
}

void BackgroundSaveWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    lock.unlock();
    Result result{job.path, false, {}};
    try {
      result.written = write_(job.path, job.bytes, result.error);
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    lock.lock();
    writing_ = false;
    results_.push_back(std::move(result));
    if (waiting_.empty()) idle_.notify_all();
  }
}

}  // namespace game
