#pragma once
// Dates of the network clock: the HTTP date text, its reading into the device's local calendar
// time (the clock's GMT2Local rule), and the device's own local time. Times are seconds since
// 1970-01-01 00:00 of a calendar without zone ("local seconds"); the unreadable date is year 1.
// Any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// 0001-01-01 00:00:00 as local seconds: what an unreadable date gives.
inline constexpr double kMinDateSeconds = -62135596800.0;

// "Tue, 15 Nov 1994 08:12:31 GMT" for a time in seconds since 1970-01-01 UTC.
[[nodiscard]] std::string FormatHttpDate(std::int64_t utcSeconds);

// The header date in local seconds:
//  - containing "+0": every "GMT" removed, then exactly "ddd, dd MMM yyyy HH:mm:ss zzz"
//    (zone "+hh:mm" or "+hhmm");
//  - else containing "GMT" (any case): exactly "ddd, dd MMM yyyy HH:mm:ss GMT";
//  - else the general forms (ISO 8601 "yyyy-MM-dd[THH:mm[:ss]][Z|±hh:mm]", "yyyy/MM/dd HH:mm:ss",
//    "ddd MMM d HH:mm:ss yyyy"), taken as local unless they carry a zone.
// Zoned and GMT dates are converted to the device's local time. Anything else: kMinDateSeconds.
[[nodiscard]] double Gmt2LocalSeconds(std::string gmt);

// The device's local calendar time now, as local seconds.
[[nodiscard]] double DeviceLocalSeconds();
// The device zone's offset from universal time at a universal instant, in seconds.
[[nodiscard]] std::int64_t LocalOffsetSeconds(std::int64_t utcSeconds);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
[[nodiscard]] std::int64_t DaysFromCivil(std::int64_t y, int m, int d);
void CivilFromDays(std::int64_t days, std::int64_t& y, int& m, int& d);

}  // namespace game
