#pragma once
// Rows made from a hidden template row, for lists whose rows keep their places (the arrow
// kinds side by side, the buff slots one under the other). Main thread.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine {
class GameObject;
}

namespace game::screens {

// An active copy of `tpl` beside it, named after `index` and moved `index` times `step` from
// the template's place.
engine::GameObject& CopyTemplateRow(const engine::GameObject& tpl, int index, engine::ui::Vec2 step);

// Item `index` of `items`, each made by `make(row, n)` on CopyTemplateRow(*tpl, n, step) until
// there is one; null when it is not made yet and there is no template.
template <class Item, class Make>
Item* TemplateRowItem(std::vector<std::unique_ptr<Item>>& items, const engine::GameObject* tpl, std::size_t index,
                      engine::ui::Vec2 step, Make make) {
  while (tpl != nullptr && items.size() <= index) {
    const int n = static_cast<int>(items.size());
    items.push_back(make(CopyTemplateRow(*tpl, n, step), n));
  }
  return index < items.size() ? items[index].get() : nullptr;
}

}  // namespace game::screens
