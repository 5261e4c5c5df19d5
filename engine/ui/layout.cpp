/*
 * Resolves anchors, pivot, size and scale into a rectangle; scaling comes after the pivot is
 * placed, so that point stays put.
 */
#include "engine/ui/layout.h"

namespace engine::ui {

Rect ComputeRect(const Rect& parent, const RectLayout& l) {
  float ax0 = parent.x + l.anchorMin.x * parent.w, ax1 = parent.x + l.anchorMax.x * parent.w;
  float ay0 = parent.y + l.anchorMin.y * parent.h, ay1 = parent.y + l.anchorMax.y * parent.h;
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180.
  float w = (ax1 - ax0) + l.sizeDelta.x;
  float h = (ay1 - ay0) + l.sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * l.pivot.x + l.position.x;
  float py = ay0 + (ay1 - ay0) * l.pivot.y + l.position.y;
  w *= l.scale.x;
  h *= l.scale.y;
  return {px - w * l.pivot.x, py - h * l.pivot.y, w, h};
}

}  // namespace engine::ui
