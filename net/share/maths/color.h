#pragma once
// Color (float channels) and Color32 (byte channels), each with a free `hex` text field that
// travels with it. Value types; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/share/maths/vector.h"

namespace net {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
  std::string hex;

  Color() = default;
  Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
  Color(const Color32& c);
  explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit operator Vector4() const { return {r, g, b, a}; }

  static Color red() { return {1, 0, 0, 1}; }
  static Color green() { return {0, 1, 0, 1}; }
  static Color blue() { return {0, 0, 1, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  static Color cyan() { return {0, 1, 1, 1}; }
  static Color magenta() { return {1, 0, 1, 1}; }
  static Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }

  // 0 = r … 3 = a; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  [[nodiscard]] Color RGBMultiplied(float multiplier) const {
    return {r * multiplier, g * multiplier, b * multiplier, a};
  }
  [[nodiscard]] Color RGBMultiplied(const Color& m) const { return {r * m.r, g * m.g, b * m.b, a}; }
  [[nodiscard]] Color AlphaMultiplied(float multiplier) const { return {r, g, b, a * multiplier}; }
  [[nodiscard]] float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  [[nodiscard]] float maxColorComponent() const;
  // Hue, saturation and value in 0..1.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  [[nodiscard]] bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  // "RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})"; with a format, that format for each channel.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

Color operator+(const Color& a, const Color& b);
Color operator-(const Color& a, const Color& b);
Color operator*(const Color& a, const Color& b);
Color operator*(const Color& a, float d);
Color operator*(float d, const Color& a);
Color operator/(const Color& a, float d);
// Approximate, as Vector4 ==; `hex` is not compared.
bool operator==(const Color& a, const Color& b);

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  std::string hex;

  Color32() = default;
  Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, scaled by 255 and rounded.
  Color32(const Color& c);

  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  [[nodiscard]] bool Equals(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  friend bool operator==(const Color32& x, const Color32& y) { return x.Equals(y); }
  // "RGBA({0}, {1}, {2}, {3})"; with a format, that format for each channel.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

}  // namespace net
