/*
 * Checks that HttpRequester fetches in the background but hands results back only through Poll.
 * Get queues a request with its completion, and the thread that calls Poll runs the completions
 * that are due. Destroying the requester drops those that have not run.
 */
#include "platform/http/http_requester.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "local_server.h"

namespace platform {
namespace {

// Polls until `count` completions ran or about five seconds passed.
std::size_t PollUntil(HttpRequester& requester, std::size_t count) {
  std::size_t ran = 0;
  for (int i = 0; i < 2500 && ran < count; ++i) {
    // Poll returns how many completions it ran, so the sum may reach the count over several
    // rounds; the sleep is skipped once it has.
    ran += requester.Poll();
    if (ran < count) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ran;
}

TEST(HttpRequester, CompletionsRunOnlyInPollOnTheCallersThread) {
  testing::LocalServer local;
  local.server().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  ASSERT_TRUE(local.Start());
  HttpRequester requester;
  const auto caller = std::this_thread::get_id();
  // Needs no lock, because the completions that append to it run inside Poll on this same thread.
  std::vector<bool> onCaller;
  for (int i = 0; i < 3; ++i) {
    requester.Get(local.Url(), [&](const HttpResponse& r) {
      EXPECT_TRUE(r.ok()) << r.error;
      onCaller.push_back(std::this_thread::get_id() == caller);
    });
  }
  // Holds even if a transfer has already finished, since a request stays pending until Poll runs
  // its completion.
  EXPECT_EQ(requester.Pending(), 3u);
  EXPECT_EQ(PollUntil(requester, 3), 3u);
  EXPECT_EQ(onCaller, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(requester.Pending(), 0u);
}

TEST(HttpRequester, FailureStillCompletes) {
  HttpRequester requester;
  bool failed = false;
  requester.Get("ftp://127.0.0.1/", [&](const HttpResponse& r) { failed = !r.ok(); });
  EXPECT_EQ(PollUntil(requester, 1), 1u);
  EXPECT_TRUE(failed);
}

TEST(HttpRequester, DestructionAbortsARunningTransfer) {
  std::atomic<bool> release{false};  // outlives the server's handler
  testing::LocalServer local;
  local.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 2500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    res.set_content("late", "text/plain");
  });
  ASSERT_TRUE(local.Start());
  bool ran = false;
  {
    HttpRequester requester;
    requester.Get(local.Url(), [&](const HttpResponse&) { ran = true; });
    // Gives the worker time to start the transfer, so that destruction meets a request the handler
    // is still holding open.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }  // joins the worker after aborting it; the completion never runs
  // Must come before the server is destroyed: its destructor joins the listening thread, which
  // would otherwise wait for the handler's loop of about five seconds.
  release = true;
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
