/*
 * Runs each named body on its own jthread and keeps the thread with a small shared State in a map
 * under mutex_. A worker marks itself ended under that lock, which lets StartThread choose between
 * asking for another run and replacing the record. Stopping takes the record out of the map first
 * and joins outside the lock, because a leaving worker needs mutex_ to finish.
 */
#include "net/client/worker_threads.h"

#include <condition_variable>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace net {

bool WorkerThreads::StartThread(const std::string& threadKey, Body body) {
  std::vector<Worker> finished;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    const auto it = threads_.find(threadKey);
    if (it != threads_.end()) {
      if (!it->second.state->ended) {
        // The worker reads this flag under the same lock once its body returns, so a request made
        // before ended is set is not missed.
        it->second.state->restart = true;
        return false;
      }
      finished.push_back(std::move(it->second));
      threads_.erase(it);
    }
    auto state = std::make_shared<State>();
    std::jthread thread([this, threadKey, state, body = std::move(body)](std::stop_token stop) {
      NameThisThread(threadKey);
      for (;;) {
        try {
          body(stop);
        } catch (...) {
        }
        std::lock_guard lock(mutex_);
        // A requested stop wins over a pending restart, so a worker being joined does not enter
        // its body again.
        if (!state->restart || stop.stop_requested()) {
          state->ended = true;
          return;
        }
        state->restart = false;
      }
    });
    threads_.emplace(threadKey, Worker{std::move(thread), std::move(state)});
  }
  for (auto& w : finished) Retire(std::move(w));
  JoinSelfStopped();
  return true;
}

void WorkerThreads::AbortedThread(const std::string& threadKey) {
  Worker worker;
  {
    std::lock_guard lock(mutex_);
    const auto it = threads_.find(threadKey);
    if (it == threads_.end()) return;
    worker = std::move(it->second);
    threads_.erase(it);
  }
  Retire(std::move(worker));
}

void WorkerThreads::AbortedThread() {
  std::map<std::string, Worker> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(threads_);
  }
  // All stops are requested before the first join, so the workers wind down together instead of
  // one after another.
  for (auto& [name, worker] : all) worker.thread.request_stop();
  for (auto& [name, worker] : all) Retire(std::move(worker));
  JoinSelfStopped();
}

void WorkerThreads::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  AbortedThread();
}

void WorkerThreads::JoinSelfStopped() {
  std::vector<std::jthread> others;
  {
    std::lock_guard lock(mutex_);
    others = TakeOtherThreads(selfStopped_);
  }
  for (auto& t : others) t.join();
}

void WorkerThreads::Retire(Worker worker) {
  if (!worker.thread.joinable()) return;
  worker.thread.request_stop();
  // A thread cannot join itself, so its handle is parked until JoinSelfStopped runs on another
  // thread.
  if (worker.thread.get_id() == std::this_thread::get_id()) {
    std::lock_guard lock(mutex_);
    selfStopped_.push_back(std::move(worker.thread));
    return;
  }
  worker.thread.join();
}

bool WorkerThreads::IsAlive(const std::string& threadKey) const {
  std::lock_guard lock(mutex_);
  const auto it = threads_.find(threadKey);
  return it != threads_.end() && !it->second.state->ended;
}

std::vector<std::string> WorkerThreads::AliveNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, worker] : threads_)
    if (!worker.state->ended) names.push_back(name);
  return names;
}

bool SleepFor(std::stop_token stop, std::chrono::milliseconds duration) {
  std::mutex mutex;
  std::condition_variable_any cv;
  std::unique_lock lock(mutex);
  // The predicate is never true, so a spurious wake-up does not cut the sleep short.
  cv.wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

void NameThisThread(const std::string& name) {
#if defined(__linux__)
  // Linux refuses names longer than 15 bytes, so "NetworkFlowHandle" is set as "NetworkFlowHand".
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#else
  (void)name;
#endif
}

}  // namespace net
