/*
 * Performs one blocking GET with libcurl and folds its outcome into an HttpResponse. The URL is
 * screened first; then a Transfer on the stack ties libcurl's C callbacks to the response being
 * filled and to the caller's limits. Afterwards the curl code decides whether the request
 * completed, and only for a completed one does the status decide whether it is an error. Header
 * names are upper-cased both on storing and on lookup, which makes the lookup case-insensitive.
 */
#include "platform/http/http_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Borrows both pointers, so it must not outlive the HttpGet call. tooLarge tells the size limit
// apart from other causes of CURLE_WRITE_ERROR.
struct Transfer {
  HttpResponse* response;
  const HttpGetOptions* options;
  bool tooLarge = false;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  // A new status line (an interim 100 response before the real one) starts a fresh header set.
  if (line.rfind("HTTP/", 0) == 0) {
    t->response->headers.clear();
    return n;
  }
  const auto colon = line.find(':');
  // Lines without a colon, such as the blank line ending the headers, are skipped; returning less
  // than n would abort the transfer.
  if (colon == std::string_view::npos) return n;
  t->response->headers[Upper(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so the body never passes the limit. With a limit of 10 and 8 bytes
  // held, a chunk of 2 fits and a chunk of 3 ends the transfer.
  if (t->response->body.size() + n > t->options->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  t->response->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->options->cancel != nullptr && t->options->cancel->load() ? 1 : 0;
}

// Several workers may make their first request together; call_once lets one initialise libcurl
// while the others wait for it to finish.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
  const auto it = headers.find(Upper(name));
  return it != headers.end() ? it->second : std::string();
}

bool IsFetchableUrl(std::string_view url) {
  // "http://" or "https://" and the host straight after it (curl would read "http:///x" as
  // host x), then libcurl's own URL parser: well formed, no spaces, a port in range.
  const std::string u = Upper(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  const std::size_t scheme = u.rfind("HTTPS://", 0) == 0 ? 8 : u.rfind("HTTP://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme || std::string_view("/:?#").find(url[scheme]) != std::string_view::npos)
    return false;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  bool ok = false;
  if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* host = nullptr;
    ok = curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0';
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return ok;
}

HttpResponse HttpGet(const std::string& url, const HttpGetOptions& options) {
  HttpResponse response;
  if (!IsFetchableUrl(url)) {
    response.error = "not an http(s) URL: " + url;
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "curl_easy_init failed";
    return response;
  }
  Transfer transfer{&response, &options};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 3xx reply comes back as completed, without an error and with its
  // Location header readable.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for timeouts, which would not suit transfers on several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // The progress callback is off by default; without this line the cancel flag would never be
  // read.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "idle-archer");

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  // Must be read before the handle is freed. A transfer cut off in its body keeps its status, so
  // 200 can come with completed false.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  response.status = status;
  if (code != CURLE_OK) {
    if (transfer.tooLarge) {
      response.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else {
      response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    }
    response.completed = false;
    return response;
  }
  response.completed = true;
  if (status >= 400) response.error = "HTTP status " + std::to_string(status);
  return response;
}

}  // namespace platform
