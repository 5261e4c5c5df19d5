/*
 * Keeps a list's scroll position within its measured heights and manages its rows as child
 * objects. The layout pass reports heights through SetMeasured, and offsets are clamped against
 * those until the next report. AddRow and Clear change the children without remeasuring.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine::ui {

float ScrollList::maxScrollOffset() const { return std::max(0.0f, contentHeight_ - viewHeight_); }

// Before the first layout both heights are 0, so any offset becomes 0.
void ScrollList::SetScrollOffset(float offset) { offset_ = std::clamp(offset, 0.0f, maxScrollOffset()); }

void ScrollList::SetMeasured(float contentHeight, float viewHeight) {
  contentHeight_ = contentHeight;
  viewHeight_ = viewHeight;
  // Shrinking content can strand the old offset: at 300 of 500 high content in a 200 view, a drop
  // to 350 pulls it back to 150.
  SetScrollOffset(offset_);
}

GameObject* ScrollList::AddRow() {
  GameObject* tpl = rowTemplate.get();
  if (tpl == nullptr) return nullptr;
  GameObject& row = GameObject::Instantiate(*tpl, &transform());
  row.transform().SetLocalScale(tpl->transform().localScale());
  // The template may be hidden, so the copy is switched on explicitly.
  row.SetActive(true);
  return &row;
}

void ScrollList::Clear() {
  Transform& t = transform();
  // Rows are collected first because detaching them changes the child list being indexed.
  std::vector<GameObject*> rows;
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (&child != rowTemplate.get()) rows.push_back(&child);
  }
  for (GameObject* row : rows) {
    // Out of the list now (a row may be clearing its own list from its button), freed at the
    // end of the frame.
    row->SetActive(false);
    row->transform().SetParent(nullptr);
    Object::Destroy(*row);
  }
  offset_ = 0.0f;
}

std::vector<GameObject*> ScrollList::Rows() const {
  std::vector<GameObject*> rows;
  Transform& t = transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf()) rows.push_back(&child);
  }
  return rows;
}

}  // namespace engine::ui
