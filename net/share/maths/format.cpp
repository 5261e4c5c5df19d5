/*
 * Turns numbers into text with printf conversions. FormatTuple sends each value through
 * FormatNumber, which reads the first letter of the format and picks the fixed or the general
 * form.
 */
#include "net/share/maths/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace net {
namespace {

// The whole text must be a number from 0 to 60, so "3x", "-1" and "99" give `fallback`.
int ParseDigits(std::string_view s, int fallback) {
  if (s.empty()) return fallback;
  int n = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || ptr != s.data() + s.size() || n < 0 || n > 60) return fallback;
  return n;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  if (decimals > 60) decimals = 60;
  // The largest double has 309 digits before the point; with sign, point and 60 decimals that
  // makes 371 characters, which fits.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string FormatGeneral(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (precision <= 0) precision = 7;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", precision, value);
  return buf;
}

std::string FormatNumber(double value, std::string_view format) {
  if (format.empty()) return FormatGeneral(value);
  const char kind = format.front();
  const std::string_view digits = format.substr(1);
  // "F" alone means two decimals, so 1.5 becomes "1.50".
  if (kind == 'F' || kind == 'f') return FormatFixed(value, ParseDigits(digits, 2));
  if (kind == 'G' || kind == 'g') return FormatGeneral(value, ParseDigits(digits, 7));
  return FormatGeneral(value);
}

std::string FormatTuple(std::initializer_list<float> values, std::string_view format) {
  std::string s = "(";
  bool first = true;
  for (float v : values) {
    if (!first) s.append(", ");
    first = false;
    s.append(FormatNumber(v, format));
  }
  s.append(")");
  return s;
}

}  // namespace net
