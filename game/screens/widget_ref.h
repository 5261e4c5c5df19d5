#pragma once
// Null-safe writes through weak widget handles, for the view pieces (list rows, cards) that
// keep references to their widgets: a widget that is gone or was never found is skipped.
// Main thread.

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"

namespace game::screens {

inline void WriteText(const engine::Ref<engine::ui::Text>& text, std::string value) {
  if (engine::ui::Text* t = text.get()) t->text = std::move(value);
}
inline void WriteText(const engine::Ref<engine::ui::Text>& text, std::string value, engine::ui::Color color) {
  if (engine::ui::Text* t = text.get()) {
    t->text = std::move(value);
    t->color = color;
  }
}
inline void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
  if (engine::GameObject* o = obj.get(); o != nullptr && o->activeSelf() != active) o->SetActive(active);
}
inline void SetPicture(const engine::Ref<engine::ui::Image>& image, std::string sprite,
                       engine::ui::Color tint = engine::ui::Color::White()) {
  if (engine::ui::Image* i = image.get()) {
    i->sprite = std::move(sprite);
    i->color = tint;
  }
}
inline void SetEnabled(const engine::Ref<engine::ui::Button>& button, bool enabled) {
  if (engine::ui::Button* b = button.get()) b->interactable = enabled;
}

// The scroll list on `obj` emptied for a rebuild; null when there is none.
inline engine::ui::ScrollList* ClearedList(const engine::Ref<engine::GameObject>& obj) {
  engine::GameObject* o = obj.get();
  auto* list = o ? o->GetComponent<engine::ui::ScrollList>() : nullptr;
  if (list != nullptr) list->Clear();
  return list;
}

}  // namespace game::screens
