/*
 * Builds number texts from decimal digits instead of printing the value directly. ToDecimal lets
 * snprintf round to the significant digits and splits the result into sign, digits and exponent;
 * FormatGeneral and FixedFrom then place the point by string work. Zero and non-finite values are
 * handled before ToDecimal, which expects neither.
 */
#include "game/vocabulary/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {
namespace {

// `value` (finite, non-zero) as `digits` significant decimal digits and the decimal exponent of
// the first one: value ~ 0.d1d2... * 10^(exponent + 1).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// 1234.5 with 5 digits prints as "1.2345e+03", giving digits "12345" and exponent 3. The digits
// are collected by skipping whatever separates them, so the decimal point character does not
// matter.
Decimal ToDecimal(double value, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  return d;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

std::string FixedFrom(Decimal d, int decimals) {
  decimals = std::max(decimals, 0);
  // Digits kept: those before the point plus `decimals` after it.
  const int keep = d.exponent + 1 + decimals;
  std::string kept;
  int exponent = d.exponent;
  // The value lies below a tenth of the last decimal place, so no digit can round up into it:
  // 0.001 with 1 decimal has keep -1.
  if (keep < 0) {
    kept.clear();
  } else if (keep >= static_cast<int>(d.digits.size())) {
    kept = d.digits;
    kept.append(keep - d.digits.size(), '0');
  } else {
    kept = d.digits.substr(0, keep);
    // Only the first dropped digit decides. With keep 0 the loop is skipped and the carry below
    // makes the digit: 0.05 with 1 decimal becomes "0.1".
    if (d.digits[keep] >= '5') {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (kept[i] == '9') {
          kept[i] = '0';
        } else {
          ++kept[i];
          break;
        }
      }
      // The carry ran past the first digit: 9.96 with 1 decimal goes from "99" to "00" to "100"
      // with exponent 1, giving "10.0".
      if (i < 0) {
        kept.insert(kept.begin(), '1');
        ++exponent;
      }
    }
  }
  // kept holds the digits from 10^exponent down to 10^-decimals (possibly fewer when keep < 0).
  const int intDigits = exponent + 1;
  std::string intPart;
  std::string fracPart;
  if (intDigits > 0) {
    intPart = kept.substr(0, std::min<std::size_t>(intDigits, kept.size()));
    fracPart = intDigits < static_cast<int>(kept.size()) ? kept.substr(intDigits) : "";
  } else {
    intPart.push_back('0');
    // Zeros between the point and the first kept digit: 0.0123 with 3 decimals keeps "12" after
    // one zero, giving "0.012".
    fracPart.assign(std::min(-intDigits, decimals), '0');
    fracPart += kept;
  }
  if (intPart.empty()) intPart.push_back('0');
  fracPart.resize(decimals, '0');
  // Also true for an empty kept, so -0.001 with 1 decimal gives "0.0" without a sign.
  const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
  std::string out;
  if (d.negative && !zero) out.push_back('-');
  out += intPart;
  if (decimals > 0) {
    out.push_back('.');
    out += fracPart;
  }
  return out;
}

}  // namespace

std::string FormatGeneral(double value, int significantDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0.0) return "0";
  significantDigits = std::clamp(significantDigits, 1, 17);
  Decimal d = ToDecimal(value, significantDigits);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out;
  if (d.negative) out.push_back('-');
  const int e = d.exponent;
  const int n = static_cast<int>(d.digits.size());
  // With 15 digits, 0.0001 (e = -4) stays fixed and 0.00001 becomes "1E-05"; 1e15 becomes "1E+15".
  if (e > -5 && e < significantDigits) {
    if (e >= 0) {
      // Puts back the trailing zeros stripped above when they belong to the whole part: 1200 has
      // digits "12" and e = 3, so two zeros follow.
      if (n <= e + 1) {
        out += d.digits;
        out.append(e + 1 - n, '0');
      } else {
        out.append(d.digits, 0, e + 1);
        out.push_back('.');
        out.append(d.digits, e + 1);
      }
    } else {
      out.append("0.");
      out.append(-e - 1, '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits.substr(0, 1);
  if (n > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  return out + exp;
}

std::string FormatNumber(double value) { return FormatGeneral(value, 15); }
// Seven digits hide the noise of widening: 0.1f gives "0.1", where 15 digits would show
// 0.100000001490116.
std::string FormatNumber(float value) { return FormatGeneral(static_cast<double>(value), 7); }

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0.0) return FixedFrom(Decimal{false, "0", 0}, decimals);
  // The first rounding matters: 1.005 is stored slightly below that value, but 15 digits restore
  // 1.00500000000000, so 2 decimals give "1.01".
  return FixedFrom(ToDecimal(value, 15), decimals);
}

std::string FormatFixed(float value, int decimals) {
  const double v = static_cast<double>(value);
  if (!std::isfinite(v)) return NonFinite(v);
  if (v == 0.0) return FixedFrom(Decimal{false, "0", 0}, decimals);
  return FixedFrom(ToDecimal(v, 7), decimals);
}

}  // namespace game
