#pragma once
// The UI of one world: lays out every Canvas tree of the loaded scenes, draws them through a
// painter, and routes input to the widgets first — whatever no widget takes goes to the
// battle field's input hook. Both backends use it; only the painter and the source of the
// events differ. Get it with world.Service<ui::UiSystem>(). Main thread.
//
// Drawing order: world canvases (field-anchored, in hierarchy order), then canvases by
// sortingOrder, each tree depth-first (parents under children,
// siblings in order); on each object its Graphics, then its widget's own drawing.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/geometry.h"
#include "engine/ui/input_event.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class IPainter;
class InputField;
class ScrollList;
class Selectable;

class UiSystem final : public WorldSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Canvas size in canvas units (the painter's canvas); 720×1280 unless set.
  void SetCanvasSize(Vec2 size) { canvas_ = size; }
  [[nodiscard]] Vec2 CanvasSize() const { return canvas_; }

  // Computes every element's rectangle.
  void Layout();
  // Layout, then draws every canvas.
  void Draw(IPainter& painter);
  // The two halves of Draw (each lays out first): the field-anchored world canvases, and the
  // screen canvases. A backend draws the field's texts between them.
  void DrawWorldCanvases(IPainter& painter);
  void DrawScreenCanvases(IPainter& painter);

  // Gives the event to the UI; when no widget takes it, to the field input hook. Returns
  // whether the UI took it. Pointer moves and the release belong to whoever took the press.
  bool Dispatch(const InputEvent& event);
  // What the battle field does with input the UI did not take (taps, keys).
  using FieldInput = std::function<void(const InputEvent&)>;
  void SetFieldInput(FieldInput hook) { field_ = std::move(hook); }

  // The object that a press at `p` reaches (topmost widget or raycast graphic); null for the
  // field. Uses the last layout.
  [[nodiscard]] GameObject* HitTest(Vec2 p);
  [[nodiscard]] InputField* focusedField() const;
  [[nodiscard]] bool WantsTextInput() const { return focusedField() != nullptr; }
  // Ends editing of the focused field (if any).
  void ClearFocus();

  // Drag distance after which a press inside a scroll list scrolls it instead.
  static constexpr float kDragThreshold = 12.0f;

 private:
  struct Press {
    bool ui = false;
    Ref<Selectable> target;
    Ref<ScrollList> scroll;
    Ref<GameObject> hit;
    Vec2 start;
    Vec2 last;
    bool scrolling = false;
  };
  struct Root {
    GameObject* object;
    Rect rect;
    bool world;
  };
  void DrawRoots(IPainter& painter, bool worldRoots, bool screenRoots);
  [[nodiscard]] std::vector<Root> Canvases() const;
  bool PointerDown(const InputEvent& e);
  bool PointerMove(const InputEvent& e);
  bool PointerUp(const InputEvent& e);
  bool Wheel(const InputEvent& e);
  bool TextEvent(const InputEvent& e);
  void ToField(const InputEvent& e) {
    if (field_) field_(e);
  }

  World& world_;
  Vec2 canvas_{720, 1280};
  FieldInput field_;
  std::map<int, Press> presses_;
  Ref<InputField> focused_;
};

// The rectangle of an object from the last layout: its RectTransform's, or its nearest
// ancestor's for objects without one. Zero when none.
[[nodiscard]] Rect RectOf(const GameObject& object);

}  // namespace engine::ui
