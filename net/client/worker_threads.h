#pragma once
// WorkerThreads: the client's named background workers (threadDic). Each worker gets a stop
// token; stopping requests the stop and joins, except a worker that stops itself, which is
// joined later. Any thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace net {

class WorkerThreads {
 public:
  using Body = std::function<void(std::stop_token)>;

  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { AbortedThread(); }

  // Starts `body` on a new thread named `threadKey`, replacing a recorded worker that has
  // ended. Returns false (and starts nothing) when a worker of that name is still alive; such
  // a worker runs its body once more if it was already leaving it (so a worker that saw its
  // loop condition fail just before a restart is not lost).
  bool StartThread(const std::string& threadKey, Body body);
  // Stops the worker of that name, if any, and waits for it to end.
  void AbortedThread(const std::string& threadKey);
  // Stops every recorded worker.
  void AbortedThread();
  // Stops every worker for good: later StartThread calls start nothing (the owner is going).
  void Close();

  [[nodiscard]] bool IsAlive(const std::string& threadKey) const;
  // Names of the workers still alive, in name order.
  [[nodiscard]] std::vector<std::string> AliveNames() const;

 private:
  struct State {
    bool ended = false;    // guarded by mutex_
    bool restart = false;  // guarded by mutex_
  };
  struct Worker {
    std::jthread thread;
    std::shared_ptr<State> state;
  };
  void Retire(Worker worker);
  void JoinSelfStopped();

  mutable std::mutex mutex_;
  std::map<std::string, Worker> threads_;
  std::vector<std::jthread> selfStopped_;  // stopped from their own thread; joined later
  bool closed_ = false;
};

// Sleeps `duration` or until `stop` is requested. Returns false when the stop came first.
bool SleepFor(std::stop_token stop, std::chrono::milliseconds duration);

// Removes from `threads` and returns every thread but the calling one (to be joined).
template <class Thread>
std::vector<Thread> TakeOtherThreads(std::vector<Thread>& threads) {
  std::vector<Thread> others;
  for (auto it = threads.begin(); it != threads.end();) {
    if (it->get_id() == std::this_thread::get_id()) {
      ++it;
      continue;
    }
    others.push_back(std::move(*it));
    it = threads.erase(it);
  }
  return others;
}

// Names the calling thread (the first 15 bytes show in the system's thread lists).
void NameThisThread(const std::string& name);

}  // namespace net
