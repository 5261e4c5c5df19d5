/*
 * Runs named threads that end through stop tokens: Start registers a thread under the mutex, and
 * StopAll takes the whole set out and winds it down. A body has to watch its token, for instance
 * by waiting with Sleep, or the join blocks.
 */
#include "net/server/server_workers.h"

#include <pthread.h>

#include <condition_variable>

namespace net::server {

void ServerWorkers::Start(const std::string& name, std::function<void(std::stop_token)> body) {
  std::jthread thread([name, body = std::move(body)](std::stop_token stop) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    body(std::move(stop));
  });
  std::lock_guard lock(mutex_);
  order_.push_back(name);
  threads_[name] = std::move(thread);
}

void ServerWorkers::StopAll() {
  std::map<std::string, std::jthread> threads;
  {
    std::lock_guard lock(mutex_);
    threads.swap(threads_);
    order_.clear();
  }
  // Asking everyone before joining anyone lets the workers wind down at the same time. A worker
  // that calls StopAll itself is detached, since a thread cannot join itself.
  for (auto& [name, thread] : threads) thread.request_stop();
  for (auto& [name, thread] : threads)
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    else if (thread.joinable()) thread.detach();
}

std::vector<std::string> ServerWorkers::Names() const {
  std::lock_guard lock(mutex_);
  return order_;
}

bool ServerWorkers::Sleep(const std::stop_token& stop, std::chrono::milliseconds duration) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  // The predicate never holds, so only the timeout or a stop ends the wait.
  return !cv.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
}

}  // namespace net::server
