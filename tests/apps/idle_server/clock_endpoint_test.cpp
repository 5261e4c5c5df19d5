/*
 * Starts the endpoint on a free loopback port and queries it over real HTTP. The Date header must
 * come back whatever the path or method, and a bind that fails must give false and a message.
 */
#include "apps/idle_server/clock_endpoint.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "game/data/http_date.h"

namespace idle_server {
namespace {

TEST(ClockEndpoint, EveryResponseCarriesAnHttpDate) {
  ClockEndpoint clock;
  std::string error;
  ASSERT_TRUE(clock.Start("127.0.0.1", 0, error)) << error;
  httplib::Client client("127.0.0.1", clock.Port());
  const auto get = client.Get("/");
  const auto other = client.Get("/any/path?x=1");
  const auto post = client.Post("/", "x", "text/plain");
  for (const auto* res : {&get, &other, &post}) {
    ASSERT_TRUE(*res);
    ASSERT_TRUE((*res)->has_header("Date"));
    const std::string date = (*res)->get_header_value("Date");
    // A header that is present but parses to kMinDateSeconds fails here too.
    EXPECT_NE(game::Gmt2LocalSeconds(date), game::kMinDateSeconds) << date;
  }
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(other->status, 200);
}

TEST(ClockEndpoint, APortInUseIsReportedNotThrown) {
  ClockEndpoint first, second;
  std::string error;
  ASSERT_TRUE(first.Start("127.0.0.1", 0, error));
  // The first endpoint still holds its port, so this bind has to fail.
  EXPECT_FALSE(second.Start("127.0.0.1", first.Port(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace idle_server
