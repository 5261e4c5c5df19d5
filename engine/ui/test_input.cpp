/*
 * Drives widgets found by child path and reports why an action could not be done. Click, SetSlider
 * and TypeText share Reach, which finds the object and checks its widget before anything is
 * changed; they then call the widget directly. TapAt instead sends pointer events through the UI
 * system.
 */
#include "engine/ui/test_input.h"

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

template <class T>
UiResult Reach(GameObject& root, std::string_view path, T*& widget) {
  // The checks run from path to widget state, and the first failure is the one reported. A
  // disabled component counts as NoWidget, even on an inactive object.
  GameObject* go = FindPath(root, path);
  if (go == nullptr) return UiResult::NotFound;
  widget = go->GetComponent<T>();
  if (widget == nullptr || !widget->enabled()) return UiResult::NoWidget;
  if (!go->activeInHierarchy()) return UiResult::Inactive;
  if (!widget->interactable) return UiResult::NotInteractable;
  return UiResult::Done;
}

}  // namespace

std::string_view ToString(UiResult r) {
  switch (r) {
    case UiResult::Done: return "done";
    case UiResult::NotFound: return "no object at that path";
    case UiResult::NoWidget: return "no widget of that kind there";
    case UiResult::Inactive: return "the object is inactive";
    case UiResult::NotInteractable: return "the widget is not interactable";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

GameObject* FindPath(GameObject& root, std::string_view path) {
  if (path.empty()) return &root;
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

UiResult Click(GameObject& root, std::string_view path) {
  GameObject* go = FindPath(root, path);
  // With both a Button and a Toggle on the object, the Button is pressed. A missing object also
  // falls through to the Button path, where Reach returns NotFound.
  if (go && go->GetComponent<Toggle>() && !go->GetComponent<Button>()) {
    Toggle* toggle = nullptr;
    UiResult r = Reach(root, path, toggle);
    if (r == UiResult::Done) toggle->SetIsOn(!toggle->isOn());
    return r;
  }
  Button* button = nullptr;
  UiResult r = Reach(root, path, button);
  if (r == UiResult::Done) button->Press();
  return r;
}

UiResult SetSlider(GameObject& root, std::string_view path, float value) {
  Slider* slider = nullptr;
  UiResult r = Reach(root, path, slider);
  if (r == UiResult::Done) slider->SetValue(value);
  return r;
}

UiResult TypeText(GameObject& root, std::string_view path, std::string_view text, bool submit) {
  InputField* field = nullptr;
  UiResult r = Reach(root, path, field);
  if (r != UiResult::Done) return r;
  field->Focus();
  field->InsertText(text);
  if (submit) field->EndEdit();
  return r;
}

bool TapAt(UiSystem& ui, Vec2 point) {
  InputEvent down;
  down.type = InputType::PointerDown;
  down.position = point;
  InputEvent up = down;
  up.type = InputType::PointerUp;
  bool taken = ui.Dispatch(down);
  // The release is sent even when the press was not taken, so no press is left half finished; the
  // result tells only about the press.
  ui.Dispatch(up);
  return taken;
}

}  // namespace engine::ui
