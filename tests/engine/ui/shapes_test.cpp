#include "engine/ui/shapes.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

// Shoelace area of a fan polygon.
float Area(const std::vector<Vec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(v.x) * u.y;
  }
  return float(std::abs(a) * 0.5);
}

TEST(Shapes, RadialFillSweepsItsShareOfTheTurn) {
  const Rect r{10, 20, 40, 40};
  // On a square, every eighth of a turn ends on a corner or an edge middle: the area follows.
  const float eighths[] = {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f};
  for (float amount : eighths) EXPECT_NEAR(Area(RadialFillPolygon(r, amount)), 1600.0f * amount, 0.5f) << amount;
  // 36 degrees from the top: a triangle up to the top edge, 20 × 20·tan 36° / 2.
  EXPECT_NEAR(Area(RadialFillPolygon(r, 0.1f)), 200.0f * 0.7265425f, 0.5f);
  EXPECT_TRUE(RadialFillPolygon(r, 0.0f).empty());
  EXPECT_TRUE(RadialFillPolygon(r, -3.0f).empty());
}

TEST(Shapes, RadialFillStartsAtTwelveAndTurnsClockwise) {
  auto quarter = RadialFillPolygon({0, 0, 10, 10}, 0.25f);
  ASSERT_GE(quarter.size(), 3u);
  EXPECT_FLOAT_EQ(quarter[1].x, 5.0f);  // straight up from the centre
  EXPECT_FLOAT_EQ(quarter[1].y, 10.0f);
  for (const Vec2& p : quarter) EXPECT_GE(p.x, 5.0f - 1e-4f);  // all on the right half
  for (const Vec2& p : RadialFillPolygon({0, 0, 10, 10}, 0.25f, false)) EXPECT_LE(p.x, 5.0f + 1e-4f);
}

TEST(Shapes, PolygonsFillTheirRectangles) {
  const Rect r{0, 0, 20, 10};
  EXPECT_NEAR(Area(ShapePolygon(Shape::Rectangle, r)), 200.0f, 1e-3f);
  EXPECT_NEAR(Area(ShapePolygon(Shape::Triangle, r)), 100.0f, 1e-3f);
  EXPECT_NEAR(Area(ShapePolygon(Shape::Diamond, r)), 100.0f, 1e-3f);
  EXPECT_NEAR(Area(ShapePolygon(Shape::Circle, r, 200)), 3.14159f * 50.0f, 0.5f);
  EXPECT_EQ(FillRect(r, FillMethod::Horizontal, 0.25f), (Rect{0, 0, 5, 10}));
  EXPECT_EQ(FillRect(r, FillMethod::Vertical, 2.0f), r);
}

}  // namespace
}  // namespace engine::ui
