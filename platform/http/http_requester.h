#pragma once
// Asynchronous GETs: each request runs HttpGet on its own worker thread; finished requests wait
// in a queue until the owner's thread calls Poll, which runs their completions there (so user
// code never runs on a worker). Get and Poll belong to the owner's thread; destruction aborts
// the transfers still running and waits for their workers.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http/http_get.h"

namespace platform {

class HttpRequester {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  explicit HttpRequester(HttpGetOptions options = {});
  ~HttpRequester();
  HttpRequester(const HttpRequester&) = delete;
  HttpRequester& operator=(const HttpRequester&) = delete;

  // Starts a GET; `done` runs from a later Poll with the response (also for failures).
  void Get(std::string url, Completion done);
  // Runs the completions of the requests finished so far, in the order they finished.
  // Returns how many ran.
  std::size_t Poll();
  // Requests started and not yet delivered by Poll.
  [[nodiscard]] std::size_t Pending() const;

 private:
  struct Finished {
    Completion done;
    HttpResponse response;
  };
  void ReapWorkers();

  HttpGetOptions options_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex lock_;
  std::deque<Finished> finished_;           // guarded by lock_
  std::list<std::thread> workers_;          // owner's thread only
  std::list<std::thread::id> doneWorkers_;  // guarded by lock_
  std::size_t pending_ = 0;                 // owner's thread only
};

}  // namespace platform
