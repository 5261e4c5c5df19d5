/*
 * Builds a framed panel and switches it on and off. BuildFramed nests the content in the frame,
 * Create puts the component on the content, and Attach links it to the frame. Show and Hide act on
 * the frame, so title bar and content change together.
 */
#include "game/screens/screen_panel.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"

namespace game::screens {

engine::GameObject* ScreenPanel::BuildFramed(std::string_view contentLayout, const std::string& title, bool closable) {
  engine::GameObject* frameRoot = BuildScreenLayout(kFrameLayout);
  if (frameRoot == nullptr) return nullptr;
  engine::GameObject* area = engine::ui::FindPath(*frameRoot, kContentPath);
  engine::GameObject* content = area ? BuildScreenLayout(contentLayout, &area->transform()) : nullptr;
  if (content == nullptr) {
    if (area == nullptr) engine::Debug::LogError(std::string(kFrameLayout) + ": no " + kContentPath);
    // Removes the half-built frame, so a failed build leaves no empty window behind.
    engine::Object::DestroyImmediate(frameRoot);
    return nullptr;
  }
  if (auto* canvas = frameRoot->GetComponent<engine::ui::Canvas>())
    canvas->sortingOrder = closable ? kSortingOrder : kModalSortingOrder;
  if (auto* t = engine::ui::FindWidget<engine::ui::Text>(*frameRoot, kTitlePath)) t->text = title;
  if (engine::GameObject* close = engine::ui::FindPath(*frameRoot, kClosePath)) close->SetActive(closable);
  if (engine::GameObject* backdrop = engine::ui::FindPath(*frameRoot, kBackdropPath)) backdrop->SetActive(!closable);
  return content;
}

void ScreenPanel::Attach(engine::GameObject& frameRoot) {
  m_frame = &frameRoot;
  // A panel that is its own frame gets no close binding.
  if (&frameRoot != &gameObject()) Bind(frameRoot, kClosePath, [this] { Hide(); });
  // Hidden before OnCreated, so a Show called there is not undone.
  frameRoot.SetActive(false);
  OnCreated();
}

void ScreenPanel::Show() {
  frame().SetActive(true);
  OnShow();
}

void ScreenPanel::Hide() { frame().SetActive(false); }

// Asks the hierarchy, because hiding the frame leaves the content's own active flag unchanged.
bool ScreenPanel::IsShown() const { return gameObject().activeInHierarchy(); }

engine::GameObject& ScreenPanel::frame() const {
  engine::GameObject* f = m_frame.get();
  return f ? *f : gameObject();
}

}  // namespace game::screens
