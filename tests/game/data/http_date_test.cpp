/*
 * Checks the conversion between HTTP date text and seconds since 1970, in both directions,
 * together with the civil day count. Accepted text comes back as local time and refused text as
 * the first moment of year one, so a caller has to compare with kMinDateSeconds to notice a
 * failure.
 */
#include "game/data/http_date.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/timer_check_manager.h"

namespace game {
namespace {

constexpr std::int64_t kUtc = 784887151;  // Tue, 15 Nov 1994 08:12:31 GMT
// Adds the zone offset in force at that moment, so the expectations hold whatever time zone the
// machine uses. Whole seconds of this size are exact in a double, which allows EXPECT_EQ.
double Local(std::int64_t utc) { return static_cast<double>(utc + LocalOffsetSeconds(utc)); }

TEST(HttpDate, FormatsTheUsualHeaderForm) {
  EXPECT_EQ(FormatHttpDate(kUtc), "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(FormatHttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
  EXPECT_EQ(FormatHttpDate(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}

TEST(HttpDate, ThreeFormsReadToLocalTime) {
  struct Case {
    const char* text;
    double expected;
  };
  const double asWritten = static_cast<double>(kUtc);  // no zone: taken as local as it stands
  const Case cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", Local(kUtc)},     // the usual form
      {"Tue, 15 Nov 1994 16:12:31 +08:00", Local(kUtc)},  // a zone beginning with +0
      {"Tue, 15 Nov 1994 16:12:31 +0800", Local(kUtc)},
      {"Tue, 15 Nov 1994 16:12:31 GMT+08:00", Local(kUtc)},  // GMT removed first
      {"tue, 15 nov 1994 08:12:31 GMT", Local(kUtc)},        // names in any case
      {"1994-11-15T08:12:31Z", Local(kUtc)},                 // the general reader
      {"1994-11-15T03:12:31-05:00", Local(kUtc)},
      {"1994-11-15 08:12:31", asWritten},
      {"1994/11/15 08:12:31", asWritten},
      {"Tue Nov 15 08:12:31 1994", asWritten},
  };
  for (const Case& c : cases) EXPECT_EQ(TimerCheckManager::GMT2Local(c.text), c.expected) << c.text;
}

TEST(HttpDate, MalformedDatesGiveYearOne) {
  // Many are near misses of the accepted forms: 15 November 1994 was a Tuesday, so Wed is refused,
  // as are lower-case gmt, a one-digit day and 29 February in 2003, not a leap year.
  for (const char* text :
       {"", "garbage", "Tue, 32 Nov 1994 08:12:31 GMT", "Wed, 15 Nov 1994 08:12:31 GMT",
        "Tue, 15 Nov 1994 08:12:31 gmt", "Tue, 5 Nov 1994 08:12:31 GMT", "Tue, 15 Nov 1994 08:12:31 GMT junk",
        "Tue, 15 Nov 1994 25:12:31 GMT", "Tue, 15 Nov 1994 16:12:31 +08:00 GMT", "1994-11-15T08:12:31+08:00",
        "Sat, 29 Feb 2003 00:00:00 GMT"}) {
    EXPECT_EQ(TimerCheckManager::GMT2Local(text), kMinDateSeconds) << text;
  }
}

TEST(HttpDate, CivilDaysRoundTrip) {
  // The ends are 1 January of year 1 and 31 December 9999; 11016 is 29 February 2000, and -1 is
  // the day before the epoch.
  for (std::int64_t days : {-719162LL, -1LL, 0LL, 11016LL, 2932896LL}) {
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(days, y, m, d);
    EXPECT_EQ(DaysFromCivil(y, m, d), days);
  }
  EXPECT_EQ(DaysFromCivil(1, 1, 1) * 86400.0, kMinDateSeconds);
}

}  // namespace
}  // namespace game
