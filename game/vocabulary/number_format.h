#pragma once
// Number texts shown to the player, in the game's one format: the general form with 15
// significant digits for a double and 7 for a float, and fixed forms with a given number of
// decimals (F1, F2). Pure functions; any thread.

#include <string>

namespace game {

// General form: no trailing zeros; fixed notation when the decimal exponent lies in
// [-5 + 1, precision - 1], otherwise "1.5E+15" / "1E-05" (exponent signed, two digits at least).
// NaN gives "NaN", infinities "Infinity" / "-Infinity", zero (either sign) "0".
[[nodiscard]] std::string FormatNumber(double value);  // 15 significant digits
[[nodiscard]] std::string FormatNumber(float value);   // 7 significant digits
[[nodiscard]] std::string FormatGeneral(double value, int significantDigits);

// Fixed form with `decimals` digits after the point. The value is first rounded to 15 (double)
// or 7 (float) significant digits and then to `decimals`, halves away from zero; a result that
// rounds to zero carries no minus sign.
[[nodiscard]] std::string FormatFixed(double value, int decimals);
[[nodiscard]] std::string FormatFixed(float value, int decimals);
[[nodiscard]] inline std::string FormatF1(double value) { return FormatFixed(value, 1); }
[[nodiscard]] inline std::string FormatF2(double value) { return FormatFixed(value, 2); }
[[nodiscard]] inline std::string FormatF1(float value) { return FormatFixed(value, 1); }
[[nodiscard]] inline std::string FormatF2(float value) { return FormatFixed(value, 2); }

}  // namespace game
