#pragma once
// game/screens: the main screen and the panels that show and drive the game's rules. Layouts
// are JSON under assets/ui/ (engine/ui/ui_layout_file.h); widgets are found by child path.
//
// ScreenView is the base of every screen component: widget lookup by child path under the
// component's object (a missing widget is logged once and skipped, so a layout fault never
// crashes a frame), button binding and text setting. Main thread.
//
//   class WeaponView : public engine::Behaviour<WeaponView, ScreenPanel> { ... };
//   SetText("m_killNum", FormatNumber(...));  Bind("lvBtn", [this] { ... });

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace game::screens {

class ScreenView : public engine::Component {
 public:
  // The widget of type T at `path` under this object (or under `root`); null, logged once per
  // path, when the object or the widget is missing.
  template <class T>
  [[nodiscard]] T* Widget(std::string_view path) const;
  template <class T>
  [[nodiscard]] T* Widget(engine::GameObject& root, std::string_view path) const;
  // The object at `path` (logged once when missing).
  [[nodiscard]] engine::GameObject* Child(std::string_view path) const;
  [[nodiscard]] engine::GameObject* Child(engine::GameObject& root, std::string_view path) const;

  // Sets the Text at `path`; false when there is none.
  bool SetText(std::string_view path, const std::string& text) const;
  bool SetText(engine::GameObject& root, std::string_view path, const std::string& text) const;
  // Shows or hides the object at `path`.
  void SetShown(std::string_view path, bool shown) const;
  void SetShown(engine::GameObject& root, std::string_view path, bool shown) const;
  // Adds `onClick` to the Button at `path`; false when there is none.
  bool Bind(std::string_view path, std::function<void()> onClick) const;
  bool Bind(engine::GameObject& root, std::string_view path, std::function<void()> onClick) const;

 protected:
  ScreenView() = default;
  ScreenView(const ScreenView& other) : engine::Component(other) {}

 private:
  void ReportMissing(std::string_view path, std::string_view what) const;
  mutable std::set<std::string, std::less<>> m_reported;
};

// Builds the layout at `resourcePath` ("ui/main_ui") under `parent`; null (logged) when it
// does not load.
[[nodiscard]] engine::GameObject* BuildScreenLayout(std::string_view resourcePath, engine::Transform* parent = nullptr);

}  // namespace game::screens

#include "engine/core/game_object.h"

template <class T>
T* game::screens::ScreenView::Widget(std::string_view path) const {
  return Widget<T>(gameObject(), path);
}

template <class T>
T* game::screens::ScreenView::Widget(engine::GameObject& root, std::string_view path) const {
  engine::GameObject* go = Child(root, path);
  if (go == nullptr) return nullptr;
  T* widget = go->GetComponent<T>();
  if (widget == nullptr) ReportMissing(path, "widget");
  return widget;
}
