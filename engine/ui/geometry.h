#pragma once
// Plain value types of the UI layer: points, rectangles and colours in canvas units.
// Canvas space has its origin at the bottom-left corner and y pointing up.

#include <cstdint>

namespace engine::ui {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float w = 0.0f;
  float h = 0.0f;

  [[nodiscard]] float Right() const { return x + w; }
  [[nodiscard]] float Top() const { return y + h; }
  [[nodiscard]] Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  [[nodiscard]] Rect Intersect(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour with components on the 0-to-1 scale.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0-255 components.
  static constexpr Color Bytes(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
  }
  // Each component clamped to 0..1 and scaled to 0..255, rounded.
  [[nodiscard]] std::uint8_t R8() const { return ToByte(r); }
  [[nodiscard]] std::uint8_t G8() const { return ToByte(g); }
  [[nodiscard]] std::uint8_t B8() const { return ToByte(b); }
  [[nodiscard]] std::uint8_t A8() const { return ToByte(a); }
  [[nodiscard]] Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  friend bool operator==(const Color&, const Color&) = default;

 private:
  static std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
};

}  // namespace engine::ui
