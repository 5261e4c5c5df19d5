/*
 * Converts between date texts, calendar dates and counts of seconds. Gmt2LocalSeconds picks a
 * grammar by what the text contains; the parser for it moves a Cursor over the text and fills a
 * Parts, which Seconds checks and turns into a count through DaysFromCivil. A zone in the text is
 * then subtracted to reach universal time, and the device's own offset is added last. Formatting
 * goes the other way, through CivilFromDays.
 */
#include "game/data/http_date.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace game {
namespace {

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(std::int64_t y, int m) {
  static constexpr int kLen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kLen[m - 1];
}

// Day of the week of days since 1970-01-01 (a Thursday): 0 = Sunday.
int WeekDay(std::int64_t days) {
  // Day 0 is a Thursday, hence the 4. The remainder of a negative number is negative, so day -5
  // gives -1 and is lifted to 6, a Saturday.
  const std::int64_t w = (days + 4) % 7;
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Reads a text field by field; every step fails without moving once the text does not fit.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  [[nodiscard]] bool AtEnd() const { return pos_ == s_.size(); }
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  bool Lit(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Reads at most maxN digits and leaves further ones for the next step; out changes only on
  // success. Callers ask for 7 at most, which an int holds.
  bool Digits(std::size_t minN, std::size_t maxN, int& out) {
    std::size_t n = 0;
    int v = 0;
    while (n < maxN && pos_ + n < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + n]))) {
      v = v * 10 + (s_[pos_ + n] - '0');
      ++n;
    }
    if (n < minN) return false;
    pos_ += n;
    out = v;
    return true;
  }
  template <std::size_t N>
  bool Name(const std::array<const char*, N>& names, int& index) {
    if (pos_ + 3 > s_.size()) return false;
    for (std::size_t i = 0; i < N; ++i) {
      if (EqualsIgnoreCase(s_.substr(pos_, 3), names[i])) {
        pos_ += 3;
        // Counts from 0, so callers add 1 to get a month.
        index = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  void SkipSpaces() {
    while (Peek() == ' ') ++pos_;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// The defaults stand for fields the text leaves out: a date without a time is midnight.
struct Parts {
  std::int64_t year = 1;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int weekDay = -1;                  // -1 when the text named none
  std::optional<std::int64_t> zone;  // seconds east of universal time, when given
};

// Seconds since 1970-01-01 of the parts as written (no zone applied); nothing when invalid.
std::optional<std::int64_t> Seconds(const Parts& p) {
  // The month is checked before DaysInMonth uses it as an index.
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12) return std::nullopt;
  if (p.day < 1 || p.day > DaysInMonth(p.year, p.month)) return std::nullopt;
  if (p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
  const std::int64_t days = DaysFromCivil(p.year, p.month, p.day);
  // A named weekday must fit the date: "Mon, 15 Nov 1994" is refused, that day being a Tuesday.
  if (p.weekDay >= 0 && WeekDay(days) != p.weekDay) return std::nullopt;
  return days * 86400 + p.hour * 3600 + p.minute * 60 + p.second;
}

bool Time(Cursor& c, Parts& p, bool secondsRequired) {
  if (!c.Digits(2, 2, p.hour) || !c.Lit(':') || !c.Digits(2, 2, p.minute)) return false;
  // Once a second colon is there, seconds must follow, even where they are optional.
  if (c.Lit(':')) return c.Digits(2, 2, p.second);
  return !secondsRequired;
}

// "+hh:mm", "+hhmm" or "+hh", hours up to 14.
bool Zone(Cursor& c, Parts& p) {
  const char sign = c.Peek();
  if (sign != '+' && sign != '-') return false;
  c.Lit(sign);
  int h = 0;
  int m = 0;
  if (!c.Digits(2, 2, h)) return false;
  if (c.Lit(':')) {
    if (!c.Digits(2, 2, m)) return false;
  } else {
    // The result is ignored because minutes may be absent: "+08" keeps m at 0, "+0830" reads 30.
    c.Digits(2, 2, m);
  }
  if (h > 14 || m > 59) return false;
  p.zone = (sign == '-' ? -1 : 1) * static_cast<std::int64_t>(h * 3600 + m * 60);
  return true;
}

// "ddd, dd MMM yyyy HH:mm:ss" followed by " GMT" (zoneOffset false) or " zzz".
std::optional<std::int64_t> ParseRfc1123(std::string_view text, bool zoneOffset) {
  Cursor c(text);
  Parts p;
  int month = 0;
  int year = 0;
  if (!c.Name(kDays, p.weekDay) || !c.Lit(',') || !c.Lit(' ') || !c.Digits(2, 2, p.day) || !c.Lit(' ') ||
      !c.Name(kMonths, month) || !c.Lit(' ') || !c.Digits(4, 4, year) || !c.Lit(' ') || !Time(c, p, true) ||
      !c.Lit(' ')) {
    return std::nullopt;
  }
  p.month = month + 1;
  p.year = year;
  if (zoneOffset) {
    if (!Zone(c, p)) return std::nullopt;
  } else {
    if (!c.Lit('G') || !c.Lit('M') || !c.Lit('T')) return std::nullopt;
    p.zone = 0;
  }
  if (!c.AtEnd()) return std::nullopt;
  const auto s = Seconds(p);
  if (!s) return std::nullopt;
  // Both branches above have set the zone. 08:00 at +08:00 less 28800 seconds is 00:00 universal.
  return *s - *p.zone;  // universal
}

// The general forms; the result is universal when `zoned` comes back true, else as written.
std::optional<std::int64_t> ParseGeneral(std::string_view text, bool& zoned) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Parts p;
  Cursor c(text);
  int year = 0;
  // Four digits decide for the numeric forms. On failure the cursor has not moved, so the weekday
  // forms start at the same place.
  if (c.Digits(4, 4, year)) {
    // yyyy-MM-dd or yyyy/MM/dd, then an optional time and zone.
    const char sep = c.Peek();
    // Both separators must be the same: "2024-01/05" is refused.
    if ((sep != '-' && sep != '/') || !c.Lit(sep) || !c.Digits(1, 2, p.month) || !c.Lit(sep) ||
        !c.Digits(1, 2, p.day)) {
      return std::nullopt;
    }
    p.year = year;
    if (c.Lit('T') || c.Lit(' ')) {
      if (!Time(c, p, false)) return std::nullopt;
      if (c.Lit('.')) {
        int fraction = 0;
        // The fraction is read only to get past it; the result keeps whole seconds.
        if (!c.Digits(1, 7, fraction)) return std::nullopt;
      }
      if (c.Lit('Z')) {
        p.zone = 0;
      } else if (c.Peek() == '+' || c.Peek() == '-') {
        if (!Zone(c, p)) return std::nullopt;
      }
    }
  } else {
    // ddd MMM d HH:mm:ss yyyy (the C library's form), or ddd, dd MMM yyyy HH:mm:ss.
    int month = 0;
    if (!c.Name(kDays, p.weekDay)) return std::nullopt;
    if (c.Lit(',')) {
      c.SkipSpaces();
      if (!c.Digits(1, 2, p.day) || !c.Lit(' ') || !c.Name(kMonths, month) || !c.Lit(' ') || !c.Digits(4, 4, year) ||
          !c.Lit(' ') || !Time(c, p, false)) {
        return std::nullopt;
      }
    } else {
      c.SkipSpaces();
      if (!c.Name(kMonths, month)) return std::nullopt;
      // The C library pads a one-digit day with a second space, as in "Nov  5".
      c.SkipSpaces();
      if (!c.Digits(1, 2, p.day) || !c.Lit(' ') || !Time(c, p, true) || !c.Lit(' ') || !c.Digits(4, 4, year)) {
        return std::nullopt;
      }
    }
    p.month = month + 1;
    p.year = year;
  }
  if (!c.AtEnd()) return std::nullopt;
  const auto s = Seconds(p);
  if (!s) return std::nullopt;
  zoned = p.zone.has_value();
  return zoned ? *s - *p.zone : *s;
}

void RemoveAll(std::string& s, std::string_view what) {
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return s;
}

double UtcToLocal(std::int64_t utc) { return static_cast<double>(utc + LocalOffsetSeconds(utc)); }

}  // namespace

// Counts years from March, so that the leap day comes last, in eras of 400 years or 146097 days.
// For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
// 719468 is 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero; taking off 399 first rounds negative years down, so -1 falls
  // in era -1.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March: 0, 31, 61, 92 and so on.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& y, int& m, int& d) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing. On the era's last day, 146096, this gives 145999 /
  // 365 = 399, where a plain division would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months 10 and 11 counted from March are January and February, which belong to the next
  // calendar year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

std::string FormatHttpDate(std::int64_t utcSeconds) {
  // Rounds down for times before 1970: -1 gives day -1 and second 86399, which is 23:59:59.
  const std::int64_t days = (utcSeconds >= 0 ? utcSeconds : utcSeconds - 86399) / 86400;
  const std::int64_t secs = utcSeconds - days * 86400;
  std::int64_t y = 0;
  int m = 0;
  int d = 0;
  CivilFromDays(days, y, m, d);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04lld %02d:%02d:%02d GMT",
                kDays[static_cast<std::size_t>(WeekDay(days))], d, kMonths[static_cast<std::size_t>(m - 1)],
                static_cast<long long>(y), static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  return text;
}

double Gmt2LocalSeconds(std::string gmt) {
  // Tested before "GMT" because a text can hold both: "08:12:31 GMT+08:00" becomes "08:12:31
  // +08:00" and is read with its zone.
  if (gmt.find("+0") != std::string::npos) {
    RemoveAll(gmt, "GMT");
    // RemoveAll minds case, so a "gmt" may remain; such a text goes on to the GMT form.
    if (Upper(gmt).find("GMT") == std::string::npos) {
      const auto utc = ParseRfc1123(gmt, true);
      return utc ? UtcToLocal(*utc) : kMinDateSeconds;
    }
  }
  if (Upper(gmt).find("GMT") != std::string::npos) {
    const auto utc = ParseRfc1123(gmt, false);
    return utc ? UtcToLocal(*utc) : kMinDateSeconds;
  }
  bool zoned = false;
  const auto parsed = ParseGeneral(gmt, zoned);
  if (!parsed) return kMinDateSeconds;
  return zoned ? UtcToLocal(*parsed) : static_cast<double>(*parsed);
}

std::int64_t LocalOffsetSeconds(std::int64_t utcSeconds) {
  const auto t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  // The offset is the one in force at that instant, daylight saving included; a failed conversion
  // counts as universal time.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

double DeviceLocalSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double utc = std::chrono::duration<double>(now).count();
  // The offset is looked up for the whole second, while the result keeps the fraction.
  return utc + static_cast<double>(LocalOffsetSeconds(static_cast<std::int64_t>(std::floor(utc))));
}

}  // namespace game
