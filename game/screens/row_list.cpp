/*
 * Keeps a pool of rows looked up by name: Resize makes the missing ones and hides the surplus, and
 * Fill then binds and fills them.
 */
#include "game/screens/row_list.h"

#include "engine/core/game_object.h"

namespace game::screens {

RowList::RowList(engine::GameObject* container, engine::GameObject* rowTemplate)
    : m_container(container), m_template(rowTemplate) {
  if (rowTemplate != nullptr) rowTemplate->SetActive(false);
}

bool RowList::Resize(std::size_t count) {
  engine::GameObject* container = m_container.get();
  engine::GameObject* tpl = m_template.get();
  if (container == nullptr || tpl == nullptr) return false;
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* row = Row(i);
    if (row == nullptr) {
      row = &engine::GameObject::Instantiate(*tpl, &container->transform());
      row->SetName(Name(i));
      ++m_made;
    }
    row->SetActive(true);
  }
  // Rows are made without gaps, so the first missing name ends the walk.
  for (std::size_t i = count; Row(i) != nullptr; ++i) Row(i)->SetActive(false);
  m_count = count;
  return true;
}

void RowList::Fill(std::size_t count, const RowAction& bindNew, const RowAction& fill) {
  // Read before Resize raises m_made, so i >= made picks out the new rows. With 3 made and a count
  // of 5, rows 3 and 4 are bound and 0 to 4 filled.
  const std::size_t made = m_made;
  if (!Resize(count)) return;
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject& row = *Row(i);
    if (i >= made && bindNew) bindNew(row, i);
    if (fill) fill(row, i);
  }
}

engine::GameObject* RowList::Row(std::size_t i) const {
  engine::GameObject* container = m_container.get();
  if (container == nullptr) return nullptr;
  engine::Transform* t = container->transform().Find(Name(i));
  return t ? &t->gameObject() : nullptr;
}

}  // namespace game::screens
