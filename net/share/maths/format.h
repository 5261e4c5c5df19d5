#pragma once
// Number texts of the maths types: fixed decimals ("F1") and the general form (7 significant
// digits for a float, "1E-05" style exponents). Any thread.

#include <initializer_list>
#include <string>
#include <string_view>

namespace net {

// `decimals` digits after the point, rounded half away from zero as printf does for ties.
[[nodiscard]] std::string FormatFixed(double value, int decimals);
// General form with up to `precision` significant digits, no trailing zeros.
[[nodiscard]] std::string FormatGeneral(double value, int precision = 7);
// Applies a component format: "F<n>"/"f<n>" fixed, "G<n>"/"g<n>" or "" general; any other text
// falls back to the general form.
[[nodiscard]] std::string FormatNumber(double value, std::string_view format);
// "(a, b, …)" with each value in `format`.
[[nodiscard]] std::string FormatTuple(std::initializer_list<float> values, std::string_view format);

}  // namespace net
