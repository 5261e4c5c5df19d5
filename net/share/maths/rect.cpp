/*
 * Implements the rectangle's hit tests, corner-relative coordinate mapping and text form on top of
 * the edge accessors, which derive the far edges from the corner and size.
 */
#include "net/share/maths/rect.h"

#include "net/share/maths/format.h"

namespace net {

Rect Rect::OrderMinMax() const {
  Rect r = *this;
  if (r.xMin() > r.xMax()) {
    // The setter overwrites the near edge, so it is saved first. With x 5 and width -3 the edges
    // are 5 and 2; afterwards x is 2 and width 3.
    const float t = r.xMin();
    r.xMin(r.xMax());
    r.xMax(t);
  }
  if (r.yMin() > r.yMax()) {
    const float t = r.yMin();
    r.yMin(r.yMax());
    r.yMax(t);
  }
  return r;
}

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
  if (!allowInverse) return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  bool xAxis = false;
  // With a negative width the half-open range is mirrored: the starting edge stays inclusive and
  // the far edge exclusive.
  if ((m_Width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
      (m_Width >= 0.0f && point.x >= xMin() && point.x < xMax()))
    xAxis = true;
  bool yAxis = false;
  if ((m_Height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
      (m_Height >= 0.0f && point.y >= yMin() && point.y < yMax()))
    yAxis = true;
  return xAxis && yAxis;
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  Rect self = *this;
  Rect o = other;
  if (allowInverse) {
    self = self.OrderMinMax();
    o = o.OrderMinMax();
  }
  // Strict comparisons mean that rectangles sharing just an edge do not overlap.
  return o.xMax() > self.xMin() && o.xMin() < self.xMax() && o.yMax() > self.yMin() && o.yMin() < self.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n) {
  return {Mathf::Lerp(rect.x(), rect.xMax(), n.x), Mathf::Lerp(rect.y(), rect.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p) {
  return {Mathf::InverseLerp(rect.x(), rect.xMax(), p.x), Mathf::InverseLerp(rect.y(), rect.yMax(), p.y)};
}

std::string Rect::ToString() const { return ToString("F2"); }

std::string Rect::ToString(std::string_view format) const {
  std::string s = "(x:";
  s.append(FormatNumber(m_XMin, format)).append(", y:").append(FormatNumber(m_YMin, format));
  s.append(", width:").append(FormatNumber(m_Width, format));
  s.append(", height:").append(FormatNumber(m_Height, format)).append(")");
  return s;
}

}  // namespace net
