/*
 * Draws one pet's skill slots from its skill array, pairing array position i with the child object
 * named i, and skips positions that have no such child.
 */
#include "game/screens/pet/pet_skill_slots.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/progression/idle_pet_manager.h"
#include "game/screens/screen_view.h"

namespace game::screens {

namespace ui = engine::ui;

PetSkillSlots::PetSkillSlots(const ScreenView& view, engine::GameObject& root) : m_view(&view), m_root(&root) {}

void PetSkillSlots::Refresh(const IdlePetData& pet) {
  engine::GameObject* root = m_root.get();
  if (root == nullptr) return;
  const IdlePetManager& roster = IdlePetManager::GetInstance();
  const auto& slots = pet.GetAllSkill();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::GameObject* slot = m_view->Child(*root, std::to_string(i));
    if (slot == nullptr) continue;
    m_view->SetShown(*slot, kLock, slots[i] == IdlePetData::kSlotLocked);
    // Hidden first and shown again only at the end, so a slot that turns out empty, or whose skill
    // is not found, does not keep the picture of an earlier refresh.
    m_view->SetShown(*slot, kIcon, false);
    if (slots[i] <= IdlePetData::kSlotEmpty) continue;
    const IdlePetSkillData* skill = roster.GetSkillBySkillId(slots[i]);
    auto* icon = m_view->Widget<ui::Image>(*slot, kIcon);
    if (skill == nullptr || icon == nullptr) continue;
    icon->sprite = skill->m_icon;
    icon->color = skill->GetColor();
    icon->gameObject().SetActive(true);
  }
}

}  // namespace game::screens
