/*
 * Fetches a date by an HTTP GET, passing on just the outcome and the Date header.
 */
#include "game/data/http_date_source.h"

#include <utility>

#include "platform/http/http_requester.h"

namespace game {

HttpDateSource::HttpDateSource(std::string url)
    : url_(std::move(url)), requester_(std::make_unique<platform::HttpRequester>()) {}

// Defined here, where HttpRequester is complete, as unique_ptr needs to delete it.
HttpDateSource::~HttpDateSource() = default;

void HttpDateSource::Fetch(Completion done) {
  requester_->Get(url_, [done = std::move(done)](const platform::HttpResponse& response) {
    DateFetch fetch;
    fetch.completed = response.ok();
    fetch.error = response.error;
    fetch.date = response.Header("DATE");
    // Calling an empty std::function would throw.
    if (done) done(fetch);
  });
}

void HttpDateSource::Poll() { requester_->Poll(); }

}  // namespace game
