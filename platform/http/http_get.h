#pragma once
// HTTP GET of one URL with its response headers: the blocking call a worker thread makes.
// HTTPS checks the server's certificate and name; only http:// and https:// URLs are fetched.
// Any thread.

#include <atomic>
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct HttpResponse {
  // The transfer finished and the server answered with a status below 400.
  [[nodiscard]] bool ok() const { return completed && error.empty(); }
  // A header's value by name, case-insensitive; empty when absent.
  [[nodiscard]] std::string Header(std::string_view name) const;

  bool completed = false;                      // a response arrived (whatever its status)
  long status = 0;                             // HTTP status code; 0 without a response
  std::string error;                           // why the request failed; empty on success
  std::map<std::string, std::string> headers;  // names in upper case; the last value of a repeated name
  std::string body;
};

struct HttpGetOptions {
  long connectTimeoutSeconds = 10;
  long timeoutSeconds = 15;
  std::size_t maxBodyBytes = 1 << 20;  // larger bodies end the transfer with an error
  // Set from another thread to abort the transfer (it then reports an error).
  const std::atomic<bool>* cancel = nullptr;
};

// Blocks until the transfer ends. Failures (bad URL, no connection, certificate refused,
// timeout, status 400 and above) come back as `error` text, never as exceptions.
[[nodiscard]] HttpResponse HttpGet(const std::string& url, const HttpGetOptions& options = {});

// True for URLs this module fetches: http:// or https:// with a host.
[[nodiscard]] bool IsFetchableUrl(std::string_view url);

}  // namespace platform
