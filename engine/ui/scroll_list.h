#pragma once
// A vertical list: the active children of its object are stacked from the top (each keeps
// its own height and horizontal anchors), clipped to the list's rectangle and scrolled by the
// mouse wheel or by dragging. Rows are usually copies of a hidden template row. Main thread.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/geometry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class ScrollList : public Behaviour<ScrollList> {
 public:
  float spacing = 8.0f;
  float paddingTop = 8.0f;
  float paddingBottom = 8.0f;
  float wheelStep = 80.0f;      // canvas units per wheel notch
  Ref<GameObject> rowTemplate;  // copied by AddRow; may be a hidden child of the list

  // 0 shows the first row at the top; the largest value shows the last row at the bottom.
  [[nodiscard]] float scrollOffset() const { return offset_; }
  void SetScrollOffset(float offset);
  void ScrollBy(float delta) { SetScrollOffset(offset_ + delta); }
  // Height of all rows with spacing and padding, and the view's height (from the last layout).
  [[nodiscard]] float contentHeight() const { return contentHeight_; }
  [[nodiscard]] float viewHeight() const { return viewHeight_; }
  [[nodiscard]] float maxScrollOffset() const;

  // A new active copy of rowTemplate at the end of the list; null without a template.
  GameObject* AddRow();
  // Removes every row but the template: out of the list at once (neither Rows() nor a child
  // path finds them), destroyed at the end of the frame.
  void Clear();
  // The active children, in order (the rows shown).
  [[nodiscard]] std::vector<GameObject*> Rows() const;

  // Set by the layout pass.
  void SetMeasured(float contentHeight, float viewHeight);

 private:
  float offset_ = 0.0f;
  float contentHeight_ = 0.0f;
  float viewHeight_ = 0.0f;
};

}  // namespace engine::ui
