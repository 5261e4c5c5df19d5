/*
 * Finds the canvases of a world, lays them out, paints them, and routes input to their widgets.
 * Canvases collects the root objects in drawing order, and Layout stores a rectangle and scale on
 * every RectTransform it reaches; DrawNode, HitNode and RectOf read those stored values. Drawing
 * lays out first, but hit tests and event handlers rely on the last layout. PointerDown records a
 * Press per pointer id, and the later moves and release follow that record instead of testing
 * again. Input that the widgets do not take goes to the field hook.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/field_view.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/painter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
namespace {

// The search starts at the parent. A canvas below another one is laid out and drawn as part of the
// outer tree, so it must not become a root as well.
bool HasCanvasAncestor(const GameObject& go) {
  for (Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>() || t->gameObject().GetComponent<WorldCanvas>()) return true;
  return false;
}

// The element's own rectangle and accumulated scale inside a parent.
Rect OwnRect(const GameObject& go, const Rect& parent, float parentScale, float& scale) {
  scale = parentScale;
  auto* rt = go.GetComponent<RectTransform>();
  // Objects without a RectTransform are transparent to layout: their children see the parent's
  // rectangle and scale.
  if (rt == nullptr) return parent;
  RectLayout l = rt->Layout();
  // Size and position are given in the parent's units and are brought to canvas units here: a
  // width of 100 under scale 2 becomes 200.
  l.sizeDelta = {l.sizeDelta.x * parentScale, l.sizeDelta.y * parentScale};
  l.position = {l.position.x * parentScale, l.position.y * parentScale};
  // Only the x scale is passed down, without its sign: a parent scale of 2 and an own scale of
  // -0.5 give 1.
  scale = parentScale * std::abs(l.scale.x);
  return ComputeRect(parent, l);
}

// Declared ahead because Place and LayoutChildren call each other.
void Place(GameObject& go, const Rect& r, float scale);

void LayoutChildren(GameObject& go, const Rect& r, float scale) {
  Transform& t = go.transform();
  auto* list = go.GetComponent<ScrollList>();
  if (list && list->enabled()) {
    // y grows upwards, so rows are stacked by lowering the cursor, and a positive scroll offset
    // lifts them. With the top at 500, padding 10, offset 30 and scale 1 the cursor starts at 520,
    // and a first row 40 high gets y 480.
    float cursor = r.Top() - list->paddingTop * scale + list->scrollOffset();
    float total = list->paddingTop * scale;
    bool first = true;
    for (size_t i = 0; i < t.childCount(); ++i) {
      GameObject& child = t.GetChild(i)->gameObject();
      // Inactive rows take up neither height nor spacing.
      if (!child.activeSelf()) continue;
      if (!first) {
        cursor -= list->spacing * scale;
        total += list->spacing * scale;
      }
      first = false;
      float s = scale;
      Rect cr = OwnRect(child, r, scale, s);
      // The list decides only the vertical place; x, width and height stay as the row's own layout
      // gave them.
      cr.y = cursor - cr.h;
      cursor -= cr.h;
      total += cr.h;
      Place(child, cr, s);
    }
    total += list->paddingBottom * scale;
    // The content height and the height of the view. Two rows of 40 with spacing 8 and padding 10
    // at both ends measure 108.
    list->SetMeasured(total, r.h);
    return;
  }
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    float s = scale;
    Rect cr = OwnRect(child, r, scale, s);
    Place(child, cr, s);
  }
}

void Place(GameObject& go, const Rect& r, float scale) {
  if (auto* rt = go.GetComponent<RectTransform>()) rt->SetComputed(r, scale);
  LayoutChildren(go, r, scale);
}

void DrawNode(GameObject& go, IPainter& painter, const Rect& parentRect, float parentScale, Color tint,
              const Rect* clip) {
  if (!go.activeSelf()) return;
  auto* rt = go.GetComponent<RectTransform>();
  Rect r = rt ? rt->rect() : parentRect;
  float s = rt ? rt->scale() : parentScale;
  // Skips the object and its whole subtree when it lies outside the clip. Rectangles that just
  // touch the edge are still drawn.
  if (clip && (r.Right() < clip->x || r.x > clip->Right() || r.Top() < clip->y || r.y > clip->Top())) return;
  auto* sel = go.GetComponent<Selectable>();
  // The tint is handed down to the children, so a widget's state also colours a label inside it.
  if (sel && sel->enabled()) tint = tint * sel->CurrentTint();
  for (Graphic* g : go.GetComponents<Graphic>())
    if (g->enabled()) g->Paint(painter, r, s, tint);
  if (sel && sel->enabled()) sel->PaintWidget(painter, r, s, tint);
  auto* list = go.GetComponent<ScrollList>();
  const bool clips = list && list->enabled();
  // The visible part of nested lists is the overlap of their rectangles; it is used to skip
  // children. The pointer to it stays valid because the recursion ends before this call returns.
  Rect inner = clips ? (clip ? r.Intersect(*clip) : r) : Rect{};
  if (clips) painter.PushClip(r);
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i)
    DrawNode(t.GetChild(i)->gameObject(), painter, r, s, tint, clips ? &inner : clip);
  if (clips) painter.PopClip();
}

// A Selectable counts when enabled, even if it is not interactable, so a widget that is switched
// off still stops a press from reaching what is behind it.
bool IsTarget(const GameObject& go) {
  if (auto* sel = go.GetComponent<Selectable>(); sel && sel->enabled()) return true;
  if (auto* list = go.GetComponent<ScrollList>(); list && list->enabled()) return true;
  for (Graphic* g : go.GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

// Visits objects in drawing order and lets later matches overwrite `hit`, so the topmost wins. A
// miss does not end the search, since children may stick out of their parent.
void HitNode(GameObject& go, Vec2 p, const Rect& parentRect, const Rect* clip, GameObject*& hit) {
  if (!go.activeSelf()) return;
  auto* rt = go.GetComponent<RectTransform>();
  Rect r = rt ? rt->rect() : parentRect;
  const bool inClip = clip == nullptr || clip->Contains(p);
  if (inClip && r.Contains(p) && IsTarget(go)) hit = &go;
  auto* list = go.GetComponent<ScrollList>();
  const bool clips = list && list->enabled();
  Rect inner = clips ? (clip ? r.Intersect(*clip) : r) : Rect{};
  Transform& t = go.transform();
  for (size_t i = 0; i < t.childCount(); ++i) HitNode(t.GetChild(i)->gameObject(), p, r, clips ? &inner : clip, hit);
}

// Begins with the object itself and passes over disabled components. This is how a press on a
// label finds the button above it.
template <class T>
T* InParents(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>(); c && c->enabled()) return c;
  return nullptr;
}

}  // namespace

Rect RectOf(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt->rect();
  return {};
}

std::vector<UiSystem::Root> UiSystem::Canvases() const {
  std::vector<std::pair<int, GameObject*>> found;
  std::vector<Root> out;
  const FieldView* view = world_.FindService<FieldView>();
  const FieldCamera camera = view ? view->camera : FieldCamera{};
  world_.VisitLoadedComponents(false, [&](Component& c) {
    if (!c.enabled() || HasCanvasAncestor(c.gameObject())) return true;
    if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
      found.emplace_back(canvas->sortingOrder, &c.gameObject());
    } else if (auto* wc = dynamic_cast<WorldCanvas*>(&c)) {
      float scale = std::abs(c.transform().lossyScale().x);
      // The rectangle is centred on the projected position plus the offset. A 100 by 20 canvas at
      // scale 0.5, projected to (300, 400) with offset (0, 30), gets x 275, y 425 and size 50 by
      // 10.
      Vec2 at = camera.ToCanvas(c.transform().position(), canvas_);
      float w = wc->size.x * scale, h = wc->size.y * scale;
      out.push_back({&c.gameObject(), {at.x + wc->offset.x - w * 0.5f, at.y + wc->offset.y - h * 0.5f, w, h}, true});
    }
    return true;
  });
  // Stable, so canvases with equal sortingOrder keep the order in which they were visited. World
  // canvases are already in `out` and therefore come first.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const Rect full{0, 0, canvas_.x, canvas_.y};
  for (auto& [order, go] : found) out.push_back({go, full, false});
  return out;
}

void UiSystem::Layout() {
  for (const Root& root : Canvases()) {
    // A root takes the canvas rectangle whatever its own RectTransform says.
    if (auto* rt = root.object->GetComponent<RectTransform>()) rt->SetComputed(root.rect, 1.0f);
    LayoutChildren(*root.object, root.rect, 1.0f);
  }
}

void UiSystem::DrawRoots(IPainter& painter, bool worldRoots, bool screenRoots) {
  Layout();
  for (const Root& root : Canvases())
    if (root.world ? worldRoots : screenRoots)
      DrawNode(*root.object, painter, root.rect, 1.0f, Color::White(), nullptr);
}

void UiSystem::Draw(IPainter& painter) { DrawRoots(painter, true, true); }
void UiSystem::DrawWorldCanvases(IPainter& painter) { DrawRoots(painter, true, false); }
void UiSystem::DrawScreenCanvases(IPainter& painter) { DrawRoots(painter, false, true); }

GameObject* UiSystem::HitTest(Vec2 p) {
  GameObject* hit = nullptr;
  for (const Root& root : Canvases()) HitNode(*root.object, p, root.rect, nullptr, hit);
  return hit;
}

// focused_ can outlast the editing: a field that stopped being focused or interactable is reported
// as null here.
InputField* UiSystem::focusedField() const {
  InputField* f = focused_.get();
  return f && f->isFocused() && f->IsInteractable() ? f : nullptr;
}

void UiSystem::ClearFocus() {
  if (InputField* f = focused_.get()) f->EndEdit();
  focused_ = nullptr;
}

bool UiSystem::Dispatch(const InputEvent& e) {
  switch (e.type) {
    case InputType::PointerDown: return PointerDown(e);
    case InputType::PointerMove: return PointerMove(e);
    case InputType::PointerUp: return PointerUp(e);
    case InputType::Wheel: return Wheel(e);
    case InputType::TextInput:
    case InputType::TextEditing:
    case InputType::Key: return TextEvent(e);
  }
  return false;
}

bool UiSystem::PointerDown(const InputEvent& e) {
  GameObject* hit = HitTest(e.position);
  Press press;
  press.start = press.last = e.position;
  press.ui = hit != nullptr;
  // Recorded even though no widget was hit, so the moves and release of this press go to the field
  // even if they end over a widget.
  if (!press.ui) {
    ClearFocus();
    presses_[e.pointer] = press;
    ToField(e);
    return false;
  }
  press.hit = hit;
  Selectable* sel = InParents<Selectable>(hit);
  press.target = sel;
  press.scroll = InParents<ScrollList>(hit);
  // Pressing the field being edited keeps its focus; a press anywhere else ends the editing.
  if (focused_.get() && focused_.get() != static_cast<Selectable*>(sel)) ClearFocus();
  if (sel && sel->IsInteractable()) sel->OnPointerDown(e.position, RectOf(sel->gameObject()));
  presses_[e.pointer] = press;
  return true;
}

bool UiSystem::PointerMove(const InputEvent& e) {
  auto it = presses_.find(e.pointer);
  if (it == presses_.end()) return false;  // hovering: nobody listens
  Press& press = it->second;
  if (!press.ui) {
    ToField(e);
    return false;
  }
  Selectable* sel = press.target.get();
  // A widget that keeps drags takes precedence over the list around it, as long as it is
  // interactable.
  if (sel && sel->KeepsDrag() && sel->IsInteractable() && !press.scrolling) {
    sel->OnDrag(e.position, RectOf(sel->gameObject()));
  } else if (ScrollList* list = press.scroll.get()) {
    // Measured vertically from the start of the press: from y 300, a move to 310 does nothing yet
    // and one to 313 starts scrolling. Cancelling the widget's press keeps the release from
    // counting as a click.
    if (!press.scrolling && std::abs(e.position.y - press.start.y) > kDragThreshold) {
      press.scrolling = true;
      if (sel) sel->CancelPress();
    }
    if (press.scrolling) list->ScrollBy(e.position.y - press.last.y);
  }
  // Updated below the threshold too, so the list starts with the latest step only (3 units in the
  // example above) and does not jump.
  press.last = e.position;
  return true;
}

bool UiSystem::PointerUp(const InputEvent& e) {
  auto it = presses_.find(e.pointer);
  if (it == presses_.end()) {
    return false;
  }
  // Copied because erasing the entry destroys it, and the rest of the release still needs it.
  Press press = it->second;
  presses_.erase(it);
  if (!press.ui) {
    ToField(e);
    return false;
  }
  Selectable* sel = press.target.get();
  if (sel && sel->IsInteractable() && !press.scrolling) {
    Rect r = RectOf(sel->gameObject());
    bool inside = r.Contains(e.position);
    // A text field gains focus on release, and only when the pointer is still inside it.
    if (auto* field = dynamic_cast<InputField*>(sel); field && inside) {
      field->Focus();
      focused_ = field;
    }
    sel->OnPointerUp(e.position, r, inside);
  } else if (sel) {
    sel->CancelPress();
  }
  return true;
}

bool UiSystem::Wheel(const InputEvent& e) {
  GameObject* hit = HitTest(e.position);
  if (hit == nullptr) {
    ToField(e);
    return false;
  }
  // The sign is reversed: a positive wheel value lowers the scroll offset. The event counts as
  // taken even when no list is found.
  if (ScrollList* list = InParents<ScrollList>(hit)) list->ScrollBy(-e.wheel * list->wheelStep);
  return true;
}

bool UiSystem::TextEvent(const InputEvent& e) {
  InputField* field = focusedField();
  if (field == nullptr) {
    ToField(e);
    return false;
  }
  if (e.type == InputType::TextInput) {
    field->InsertText(e.text);
  } else if (e.type == InputType::TextEditing) {
    field->SetComposition(e.text);
  } else if (e.key == Key::Backspace) {
    field->Backspace();
  } else if (e.key == Key::Enter || e.key == Key::Escape || e.key == Key::Tab) {
    // Enter, Escape and Tab all just end the editing. Other keys do nothing here but are still
    // taken, so the field hook does not react while someone types.
    ClearFocus();
  }
  return true;
}

}  // namespace engine::ui
