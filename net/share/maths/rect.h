/*
 * Stores a rectangle as one corner plus a size and computes the opposite edges on demand, so there
 * is no second copy to keep in step. Position setters move the whole rectangle, whereas edge
 * setters resize it by holding the opposite edge still. Negative sizes are representable; the hit
 * tests accept them when asked to, by way of a private reordering step.
 */
#pragma once
// Rect: an axis-aligned rectangle from a corner (xMin, yMin) and a size. Value type; any thread.

#include <string>
#include <string_view>

#include "net/share/maths/vector.h"

namespace net {

class Rect {
 public:
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height)
      : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}
  Rect(const Vector2& position, const Vector2& size)
      : m_XMin(position.x), m_YMin(position.y), m_Width(size.x), m_Height(size.y) {}

  static constexpr Rect zero() { return {}; }
  // Edges are turned into a size: (1, 2, 4, 6) becomes width 3 and height 4. Edges given in
  // reverse order produce a negative size.
  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  void Set(float x, float y, float width, float height) { m_XMin = x, m_YMin = y, m_Width = width, m_Height = height; }

  [[nodiscard]] float x() const { return m_XMin; }
  // Shifts the rectangle and keeps the width, unlike xMin(v), which keeps the right edge.
  void x(float v) { m_XMin = v; }
  [[nodiscard]] float y() const { return m_YMin; }
  void y(float v) { m_YMin = v; }
  [[nodiscard]] Vector2 position() const { return {m_XMin, m_YMin}; }
  void position(const Vector2& v) { m_XMin = v.x, m_YMin = v.y; }
  [[nodiscard]] Vector2 center() const { return {m_XMin + m_Width / 2.0f, m_YMin + m_Height / 2.0f}; }
  // Uses the current size, so set the size before centering when both change.
  void center(const Vector2& v) { m_XMin = v.x - m_Width / 2.0f, m_YMin = v.y - m_Height / 2.0f; }
  [[nodiscard]] Vector2 min() const { return {xMin(), yMin()}; }
  // Moves this corner while the opposite one stays: (0, 0, 10, 10) with min (2, 3) becomes (2, 3,
  // 8, 7).
  void min(const Vector2& v) { xMin(v.x), yMin(v.y); }
  [[nodiscard]] Vector2 max() const { return {xMax(), yMax()}; }
  void max(const Vector2& v) { xMax(v.x), yMax(v.y); }
  [[nodiscard]] float width() const { return m_Width; }
  void width(float v) { m_Width = v; }
  [[nodiscard]] float height() const { return m_Height; }
  void height(float v) { m_Height = v; }
  [[nodiscard]] Vector2 size() const { return {m_Width, m_Height}; }
  void size(const Vector2& v) { m_Width = v.x, m_Height = v.y; }
  [[nodiscard]] float xMin() const { return m_XMin; }
  // Moves the left edge and keeps the right edge.
  void xMin(float v) {
    // The right edge depends on m_XMin, so it must be read before that field changes. A value
    // beyond it makes the width negative.
    const float oldXMax = xMax();
    m_XMin = v;
    m_Width = oldXMax - m_XMin;
  }
  [[nodiscard]] float yMin() const { return m_YMin; }
  void yMin(float v) {
    const float oldYMax = yMax();
    m_YMin = v;
    m_Height = oldYMax - m_YMin;
  }
  [[nodiscard]] float xMax() const { return m_Width + m_XMin; }
  // Resizes from the fixed left edge. When both edges change, set xMin first or last with equal
  // effect, as each setter preserves the other edge.
  void xMax(float v) { m_Width = v - m_XMin; }
  [[nodiscard]] float yMax() const { return m_Height + m_YMin; }
  void yMax(float v) { m_Height = v - m_YMin; }
  [[nodiscard]] float left() const { return m_XMin; }
  [[nodiscard]] float right() const { return m_XMin + m_Width; }
  // Top is the smaller y for a positive height, so y grows downward in these names.
  [[nodiscard]] float top() const { return m_YMin; }
  [[nodiscard]] float bottom() const { return m_YMin + m_Height; }

  // Inside when xMin <= x < xMax and yMin <= y < yMax; `allowInverse` also accepts rectangles
  // with a negative width or height.
  [[nodiscard]] bool Contains(const Vector2& point, bool allowInverse = false) const;
  // Drops z and uses the strict form, so a rectangle with a negative size contains no point here.
  [[nodiscard]] bool Contains(const Vector3& point) const { return Contains(Vector2(point)); }
  [[nodiscard]] bool Overlaps(const Rect& other, bool allowInverse = false) const;
  static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized);
  static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  // Exact comparison without tolerance; rectangles covering the same area from opposite corners
  // are unequal.
  [[nodiscard]] bool Equals(const Rect& o) const {
    return m_XMin == o.m_XMin && m_YMin == o.m_YMin && m_Width == o.m_Width && m_Height == o.m_Height;
  }
  friend bool operator==(const Rect& a, const Rect& b) { return a.Equals(b); }
  // "(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})"; with a format, that format.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;

 private:
  // Returns a copy with non-negative sizes covering the same area.
  [[nodiscard]] Rect OrderMinMax() const;

  // Declaration order m_XMin, m_YMin, m_Width, m_Height; reached through x, y, width, height.
  float m_XMin = 0.0f;
  float m_YMin = 0.0f;
  float m_Width = 0.0f;
  float m_Height = 0.0f;
};

}  // namespace net
