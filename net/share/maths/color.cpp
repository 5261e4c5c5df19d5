/*
 * Does colour arithmetic on float and byte channels, converts between the two forms and between
 * RGB and HSV, and formats colours as text. Float channels may lie outside 0..1 through blending
 * and arithmetic, and are brought into range on conversion to bytes. Both Lerp functions clamp `t`
 * and leave the blending to their unclamped versions.
 */
#include "net/share/maths/color.h"

#include <cmath>
#include <stdexcept>

#include "net/share/maths/format.h"

namespace net {
namespace {

std::uint8_t ToByte(float channel) {
  // Clamping first keeps the cast in range: 1.5 gives 255 and -0.2 gives 0. nearbyint follows the
  // current rounding mode, by default halves to even, so 0.5 becomes 127.5 and then 128.
  return static_cast<std::uint8_t>(std::nearbyint(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
  // The difference is taken as int, so it may be negative: 200 to 100 at 0.5 gives 150. An
  // unclamped `t` can overshoot, as 200 to 250 at 2 gives 300, which the clamp below cuts to 255.
  const float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
  return static_cast<std::uint8_t>(Mathf::Clamp(Mathf::ToInt(v), 0, 255));
}

std::string Rgba(const std::string& r, const std::string& g, const std::string& b, const std::string& a) {
  std::string s = "RGBA(";
  s.append(r).append(", ").append(g).append(", ").append(b).append(", ").append(a).append(")");
  return s;
}

}  // namespace

// Maps 0..255 onto 0..1, so 51 becomes 0.2; converting back through ToByte restores the same byte.
Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float& Color::operator[](int index) {
  switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index!");
  }
}
// The shared overload only selects a channel, so casting away const changes nothing, and the value
// is returned as a copy.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::Lerp(const Color& x, const Color& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& x, const Color& y, float t) {
  // Outside 0..1 this extrapolates: a channel going from 0 to 1 reaches 1.5 at `t` 1.5.
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float max = rgb.maxColorComponent();
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  // Set before the early return, so greys keep their brightness.
  v = max;
  const float delta = max - min;
  // Guards both divisions below: `max` is zero for black, and `delta` is zero for any grey, which
  // has no hue.
  if (max <= 0.0f || delta <= 0.0f) {
    h = 0.0f;
    s = 0.0f;
    return;
  }
  s = delta / max;
  float hue;
  // Hue is counted in sixths of the circle, from red at 0, green at 2 and blue at 4. For (0, 0.5,
  // 1) the blue branch gives 4 - 0.5 = 3.5, so the hue is about 0.583.
  if (rgb.r >= max) hue = (rgb.g - rgb.b) / delta;
  else if (rgb.g >= max) hue = 2.0f + (rgb.b - rgb.r) / delta;
  else hue = 4.0f + (rgb.r - rgb.g) / delta;
  hue /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
  // 0.917.
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color c(v, v, v, 1.0f);
  if (s != 0.0f) {
    // Dropping the whole part makes hue periodic, so 1 equals 0 and -0.25 equals 0.75.
    const float h6 = (h - std::floor(h)) * 6.0f;
    const int sector = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(sector);
    // `p` is the lowest channel, `q` falls across the sector and `t` rises. Hue 0.25 with s and v
    // at 1 gives sector 1 and f 0.5, so the result is (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0: c = Color(v, t, p); break;
      case 1: c = Color(q, v, p); break;
      case 2: c = Color(p, v, t); break;
      case 3: c = Color(p, q, v); break;
      case 4: c = Color(t, p, v); break;
      default: c = Color(v, p, q); break;
    }
    if (!hdr) {
      c.r = Mathf::Clamp01(c.r);
      c.g = Mathf::Clamp01(c.g);
      c.b = Mathf::Clamp01(c.b);
    }
  }
  return c;
}

std::string Color::ToString() const {
  return Rgba(FormatFixed(r, 3), FormatFixed(g, 3), FormatFixed(b, 3), FormatFixed(a, 3));
}
std::string Color::ToString(std::string_view f) const {
  return Rgba(FormatNumber(r, f), FormatNumber(g, f), FormatNumber(b, f), FormatNumber(a, f));
}

Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
// Alpha is scaled too, so halving an opaque colour also halves its alpha.
Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
Color operator*(float d, const Color& x) { return x * d; }
Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
// Alpha counts, and how close two colours must be is decided by the Vector4 comparison.
bool operator==(const Color& x, const Color& y) { return static_cast<Vector4>(x) == static_cast<Vector4>(y); }

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

std::string Color32::ToString() const {
  // to_string takes each byte as an integer, so 65 prints as "65" and not as a character.
  return Rgba(std::to_string(r), std::to_string(g), std::to_string(b), std::to_string(a));
}
std::string Color32::ToString(std::string_view f) const {
  return Rgba(FormatNumber(r, f), FormatNumber(g, f), FormatNumber(b, f), FormatNumber(a, f));
}

}  // namespace net
