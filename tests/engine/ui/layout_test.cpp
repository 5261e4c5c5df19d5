/*
 * Checks how ComputeRect turns anchors, pivot, position and size delta into a rectangle, in
 * coordinates whose origin is the bottom-left corner with y pointing up.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

const Rect kParent{0, 0, 720, 1280};

TEST(RectLayout, CentredElementSitsOnThePivot) {
  RectLayout l;
  l.sizeDelta = {200, 100};
  // Anchors and pivot default to the centre, so x = 720/2 - 200/2 = 260 and y = 1280/2 - 100/2 =
  // 590.
  EXPECT_EQ(ComputeRect(kParent, l), (Rect{260, 590, 200, 100}));
  l.position = {0, 450};  // a toast risen to local height 450
  EXPECT_EQ(ComputeRect(kParent, l), (Rect{260, 1040, 200, 100}));
}

TEST(RectLayout, CornerAnchorsAndPivots) {
  RectLayout l;
  l.anchorMin = l.anchorMax = {0, 1};  // top-left corner
  l.pivot = {0, 1};
  l.position = {10, -20};
  l.sizeDelta = {100, 40};
  // The pivot is the element's top edge, at 1280 - 20 = 1260; the rectangle stores its bottom,
  // 1260 - 40 = 1220.
  EXPECT_EQ(ComputeRect(kParent, l), (Rect{10, 1220, 100, 40}));
}

TEST(RectLayout, StretchedElementKeepsItsMargins) {
  RectLayout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 0};
  l.pivot = {0.5f, 0};
  l.sizeDelta = {-40, 80};  // 20 units margin each side, 80 high, on the bottom edge
  EXPECT_EQ(ComputeRect(kParent, l), (Rect{20, 0, 680, 80}));
  l.anchorMax = {1, 1};
  l.sizeDelta = {0, 0};
  l.pivot = {0.5f, 0.5f};
  EXPECT_EQ(ComputeRect(Rect{100, 200, 50, 60}, l), (Rect{100, 200, 50, 60}));
}

TEST(RectLayout, ScaleShrinksAboutThePivot) {
  RectLayout l;
  l.sizeDelta = {100, 100};
  l.scale = {0.5f, 0.5f};
  // The centre stays at (360, 640) and the half size becomes 25.
  EXPECT_EQ(ComputeRect(kParent, l), (Rect{335, 615, 50, 50}));
}

}  // namespace
}  // namespace engine::ui
