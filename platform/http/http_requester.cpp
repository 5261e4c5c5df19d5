/*
 * Moves each blocking GET to its own thread and brings the result back through a queue. A worker
 * pushes its response and then its thread id under one lock; Poll passes responses to their
 * completions, and ReapWorkers joins the threads whose ids were left.
 */
#include "platform/http/http_requester.h"

#include <algorithm>
#include <utility>

namespace platform {

HttpRequester::HttpRequester(HttpGetOptions options) : options_(options) { options_.cancel = &cancel_; }

HttpRequester::~HttpRequester() {
  // Set before joining, because running transfers poll this flag; otherwise a join could last
  // until the request timeout.
  cancel_ = true;
  for (std::thread& t : workers_) {
    if (t.joinable()) t.join();
  }
}

void HttpRequester::Get(std::string url, Completion done) {
  ReapWorkers();
  ++pending_;
  workers_.emplace_back([this, url = std::move(url), done = std::move(done)]() mutable {
    HttpResponse response = HttpGet(url, options_);
    std::lock_guard lock(lock_);
    finished_.push_back(Finished{std::move(done), std::move(response)});
    doneWorkers_.push_back(std::this_thread::get_id());
  });
}

std::size_t HttpRequester::Poll() {
  std::deque<Finished> ready;
  {
    std::lock_guard lock(lock_);
    // Swapped out so that completions run without lock_ held; one that calls Get would otherwise
    // deadlock in ReapWorkers.
    ready.swap(finished_);
  }
  for (Finished& f : ready) {
    --pending_;
    if (f.done) f.done(f.response);
  }
  ReapWorkers();
  return ready.size();
}

std::size_t HttpRequester::Pending() const { return pending_; }

void HttpRequester::ReapWorkers() {
  std::list<std::thread::id> done;
  {
    std::lock_guard lock(lock_);
    done.swap(doneWorkers_);
  }
  for (const std::thread::id id : done) {
    const auto it =
        std::find_if(workers_.begin(), workers_.end(), [id](const std::thread& t) { return t.get_id() == id; });
    if (it != workers_.end()) {
      it->join();
      workers_.erase(it);
    }
  }
}

}  // namespace platform
