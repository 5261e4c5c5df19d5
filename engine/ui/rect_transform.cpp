/*
 * Maps a UI element's placement onto its object's Transform, reading position and scale from there
 * at each call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

namespace engine::ui {

Vec2 RectTransform::anchoredPosition() const {
  Vector3 p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vector3 old = transform().localPosition();
  // The old z is written back, as the anchored position covers x and y alone.
  transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  // Margins of 10 left and 30 right in a parent 200 wide give width 160 and a centre moved from
  // 100 to 90, so the element spans 10 to 170.
  SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

RectLayout RectTransform::Layout() const {
  RectLayout l;
  l.anchorMin = anchorMin;
  l.anchorMax = anchorMax;
  l.pivot = pivot;
  l.sizeDelta = sizeDelta;
  l.position = anchoredPosition();
  Vector3 s = transform().localScale();
  l.scale = {s.x, s.y};
  return l;
}

}  // namespace engine::ui
