/*
 * Copies a template row under the same parent and places the copy by its index.
 */
#include "game/screens/template_row.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game::screens {

engine::GameObject& CopyTemplateRow(const engine::GameObject& tpl, int index, engine::ui::Vec2 step) {
  engine::GameObject& row = engine::GameObject::Instantiate(tpl, tpl.transform().parent());
  row.SetName(std::to_string(index));
  auto* rect = row.GetComponent<engine::ui::RectTransform>();
  if (const auto* at = tpl.GetComponent<engine::ui::RectTransform>(); rect != nullptr && at != nullptr) {
    const engine::ui::Vec2 p = at->anchoredPosition();
    const auto n = static_cast<float>(index);
    // With the template at (10, 20) and a step of (0, -50), index 2 lands at (10, -80).
    rect->SetAnchoredPosition({p.x + step.x * n, p.y + step.y * n});
  }
  // The template is hidden, so the copy is switched on explicitly.
  row.SetActive(true);
  return row;
}

}  // namespace game::screens
