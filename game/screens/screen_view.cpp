/*
 * Looks up widgets and objects by child path for a screen component and writes to them. The
 * overloads without a root start at the component's own object and forward to those that take one;
 * these go through Child or Widget, where a failed lookup ends in ReportMissing. The screen then
 * stays as it was, and the caller gets null, false or nothing at all.
 */
#include "game/screens/screen_view.h"

#include "engine/core/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout_file.h"

namespace game::screens {

engine::GameObject* ScreenView::Child(std::string_view path) const { return Child(gameObject(), path); }

engine::GameObject* ScreenView::Child(engine::GameObject& root, std::string_view path) const {
  engine::GameObject* go = engine::ui::FindPath(root, path);
  if (go == nullptr) ReportMissing(path, "object");
  return go;
}

bool ScreenView::SetText(std::string_view path, const std::string& text) const {
  return SetText(gameObject(), path, text);
}

bool ScreenView::SetText(engine::GameObject& root, std::string_view path, const std::string& text) const {
  auto* t = Widget<engine::ui::Text>(root, path);
  if (t == nullptr) return false;
  t->text = text;
  return true;
}

void ScreenView::SetShown(std::string_view path, bool shown) const { SetShown(gameObject(), path, shown); }

void ScreenView::SetShown(engine::GameObject& root, std::string_view path, bool shown) const {
  if (engine::GameObject* go = Child(root, path)) go->SetActive(shown);
}

bool ScreenView::Bind(std::string_view path, std::function<void()> onClick) const {
  return Bind(gameObject(), path, std::move(onClick));
}

bool ScreenView::Bind(engine::GameObject& root, std::string_view path, std::function<void()> onClick) const {
  auto* button = Widget<engine::ui::Button>(root, path);
  if (button == nullptr) return false;
  button->onClick.AddListener(std::move(onClick));
  return true;
}

void ScreenView::ReportMissing(std::string_view path, std::string_view what) const {
  // The second member of emplace's result is false when the path is already in the set, so a
  // lookup repeated each frame logs once. The key is the path without its root: "name" missing in
  // ten rows gives one line.
  if (!m_reported.emplace(path).second) return;
  engine::Debug::LogError(name() + ": no " + std::string(what) + " at \"" + std::string(path) + "\"");
}

engine::GameObject* BuildScreenLayout(std::string_view resourcePath, engine::Transform* parent) {
  engine::ui::LayoutBuild built = engine::ui::LoadLayout(resourcePath, parent);
  // The null root is the sign of failure; the error text is read only then.
  if (built.root == nullptr) engine::Debug::LogError("layout " + std::string(resourcePath) + ": " + built.error);
  return built.root;
}

}  // namespace game::screens
