#pragma once
// Driving widgets by child path, for tests and the headless backend:
//   ui::Click(panel, "属性/升级按钮");  ui::TypeText(panel, "账号", "player1");
// Each call acts as the player would (an inactive or non-interactable widget does nothing)
// and reports why when it could not. Main thread.

#include <string>
#include <string_view>

#include "engine/ui/geometry.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UiSystem;

enum class UiResult : int {
  Done = 0,
  NotFound = 1,         // no object at that path
  NoWidget = 2,         // the object has no widget of the needed kind
  Inactive = 3,         // the object is not active in the hierarchy
  NotInteractable = 4,  // the widget is disabled
};
[[nodiscard]] std::string_view ToString(UiResult result);

// The descendant of `root` at a child path ("a/b/c"); the empty path is `root` itself.
[[nodiscard]] GameObject* FindPath(GameObject& root, std::string_view path);
template <class T>
[[nodiscard]] T* FindWidget(GameObject& root, std::string_view path);

// Presses the Button (or flips the Toggle) at `path`.
UiResult Click(GameObject& root, std::string_view path);
// Moves the Slider at `path` to `value` (clamped, rounded as the slider does).
UiResult SetSlider(GameObject& root, std::string_view path, float value);
// Focuses the InputField at `path`, types `text` after what it holds, and (with `submit`)
// ends editing as Enter does.
UiResult TypeText(GameObject& root, std::string_view path, std::string_view text, bool submit = true);
// A press and release at a canvas point through the UI's event routing (needs a layout).
bool TapAt(UiSystem& ui, Vec2 point);

}  // namespace engine::ui

#include "engine/core/game_object.h"

template <class T>
T* engine::ui::FindWidget(GameObject& root, std::string_view path) {
  GameObject* go = FindPath(root, path);
  return go ? go->GetComponent<T>() : nullptr;
}
