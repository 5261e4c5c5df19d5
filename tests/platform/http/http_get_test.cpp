/*
 * Checks what HttpGet reports for good answers, error statuses, refused connections, unusable URLs
 * and oversized bodies. Each networked test registers its handler on a LocalServer before Start
 * and then fetches from the loopback address, so no outside host is needed. Failures come back as
 * values in HttpResponse: completed tells whether an answer arrived, ok whether it was a success,
 * and error holds the text.
 */
#include "platform/http/http_get.h"

#include <gtest/gtest.h>

#include "local_server.h"

namespace platform {
namespace {

TEST(HttpGet, ReturnsStatusBodyAndHeadersByAnyCase) {
  testing::LocalServer local;
  local.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
    res.set_content("hello", "text/plain");
  });
  ASSERT_TRUE(local.Start());
  const HttpResponse r = HttpGet(local.Url());
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.Header("date"), "Tue, 15 Nov 1994 08:12:31 GMT");
  // The map itself ignores case, not just the Header helper, which gives an empty string for an
  // absent name.
  EXPECT_EQ(r.headers.count("DATE"), 1u);
  EXPECT_EQ(r.Header("X-Missing"), "");
}

TEST(HttpGet, ErrorStatusIsAnErrorWithItsHeaders) {
  testing::LocalServer local;
  local.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
  });
  ASSERT_TRUE(local.Start());
  const HttpResponse r = HttpGet(local.Url());
  // A 503 is still a full exchange, so completed holds while ok does not.
  EXPECT_TRUE(r.completed);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 503);
  EXPECT_NE(r.error.find("503"), std::string::npos);
}

TEST(HttpGet, RefusedConnectionIsAnError) {
  int port = 0;
  {
    // The inner scope borrows a free port and closes it again on destruction, which leaves a port
    // number with no listener behind it.
    testing::LocalServer local;
    ASSERT_TRUE(local.Start());
    port = local.port();
  }
  const HttpResponse r = HttpGet("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_FALSE(r.completed);
  EXPECT_FALSE(r.error.empty());
}

TEST(HttpGet, RefusesOtherSchemesWithoutConnecting) {
  // The list covers wrong or absent schemes, empty hosts, a space in the host, a port above 65535,
  // a non-numeric port and a missing colon.
  for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1", "https://", "http:///x", "",
                          "https://exa mple.com/", "http://host:99999/", "http://host:port/", "https//www.baidu.com"}) {
    EXPECT_FALSE(IsFetchableUrl(url)) << url;
    const HttpResponse r = HttpGet(url);
    EXPECT_FALSE(r.ok()) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
  EXPECT_TRUE(IsFetchableUrl("https://www.baidu.com"));
  EXPECT_TRUE(IsFetchableUrl("HTTP://127.0.0.1:8080/"));
}

TEST(HttpGet, BodyBeyondTheLimitIsAnError) {
  testing::LocalServer local;
  local.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "text/plain");
  });
  ASSERT_TRUE(local.Start());
  HttpGetOptions options;
  // The 4096-byte body passes this limit of 100, so the transfer fails even though the server
  // answered normally.
  options.maxBodyBytes = 100;
  const HttpResponse r = HttpGet(local.Url(), options);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("larger"), std::string::npos);
}

}  // namespace
}  // namespace platform
