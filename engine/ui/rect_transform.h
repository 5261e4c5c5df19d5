#pragma once
// A UI element's rectangle: anchors to the parent, pivot and size. Its position is the
// object's Transform local position (x, y: the pivot's offset from the anchor point, y up), so
// tweens that move an object move its widget too; the local scale scales it about the pivot.
// The UI system computes `rect()` each frame. Main thread.

#include "engine/core/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class RectTransform : public Behaviour<RectTransform> {
 public:
  RectTransform() = default;
  RectTransform(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta)
      : anchorMin(anchorMin), anchorMax(anchorMax), pivot(pivot), sizeDelta(sizeDelta) {}

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // The Transform's local position as the anchored position.
  [[nodiscard]] Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // Stretches over the whole parent, with margins (left, bottom, right, top).
  void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);

  [[nodiscard]] RectLayout Layout() const;
  // Canvas-space rectangle from the last layout pass (zero before the first).
  [[nodiscard]] const Rect& rect() const { return rect_; }
  // Product of the local scales from the canvas down to this element.
  [[nodiscard]] float scale() const { return scale_; }
  void SetComputed(const Rect& r, float s) {
    rect_ = r;
    scale_ = s;
  }

 private:
  Rect rect_{};
  float scale_ = 1.0f;
};

// Marks the root of a UI tree: its rectangle is the whole canvas (720×1280 by default, y up).
// Canvases draw in ascending sortingOrder, after the battle field.
class Canvas : public Behaviour<Canvas> {
 public:
  int sortingOrder = 0;
};

// A small UI tree that stands on a field object (a monster's health bar): its rectangle, `size`
// canvas units scaled by the object's world scale x, is centred `offset` canvas units above the
// object's place on screen. World canvases draw after the field and before every Canvas.
class WorldCanvas : public Behaviour<WorldCanvas> {
 public:
  Vec2 size{100.0f, 14.0f};
  Vec2 offset{0.0f, 40.0f};
};

}  // namespace engine::ui
