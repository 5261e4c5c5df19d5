#pragma once
// Rectangle layout maths: where an element lies inside its parent from its anchors, pivot,
// anchored position and size. Canvas space, y up.

#include "engine/ui/geometry.h"

namespace engine::ui {

struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};      // 0,0 = parent's bottom-left; 1,1 = top-right
  Vec2 anchorMax{0.5f, 0.5f};      // differs from anchorMin on an axis: the element stretches
  Vec2 pivot{0.5f, 0.5f};          // the point of the element that `position` places
  Vec2 position{0.0f, 0.0f};       // pivot's offset from the anchor reference point
  Vec2 sizeDelta{100.0f, 100.0f};  // size, or size minus the anchor span when stretched
  Vec2 scale{1.0f, 1.0f};          // scales the element about its pivot
};

// The element's rectangle in the parent's space.
[[nodiscard]] Rect ComputeRect(const Rect& parent, const RectLayout& layout);

}  // namespace engine::ui
