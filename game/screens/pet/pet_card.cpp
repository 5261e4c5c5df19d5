/*
 * Writes one pet's values into the card's text widgets, found by path under the root at each call.
 * Nothing here watches the pet, so Refresh must be called again after the pet or the selection
 * changes. The view is kept as a plain pointer and must outlive the card.
 */
#include "game/screens/pet/pet_card.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progression/idle_pet_data.h"
#include "game/screens/screen_view.h"
#include "game/vocabulary/idle_math.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

namespace ui = engine::ui;

PetCard::PetCard(const ScreenView& view, engine::GameObject& root) : m_view(&view), m_root(&root) {}

void PetCard::Refresh(IdlePetData* pet) {
  engine::GameObject* root = m_root.get();
  if (root == nullptr) return;
  // Visibility is set before the null check returns, so a cleared selection hides the card instead
  // of leaving the old pet on it.
  root->SetActive(pet != nullptr);
  if (pet == nullptr) return;
  const ScreenView& v = *m_view;
  v.SetText(*root, "name", pet->GetName());
  v.SetText(*root, "quality", pet->GetPetQualityDes());
  if (auto* quality = v.Widget<ui::Text>(*root, "quality")) quality->color = pet->GetPetQualityColr();
  v.SetText(*root, "lv", "Lv." + std::to_string(pet->GetLv()));
  v.SetText(*root, "攻速/Text", FormatF2(pet->GetSpeed()));
  // Attack and the two critical values are cut to whole numbers: 57.8 shows as 57.
  v.SetText(*root, "攻击/Text", std::to_string(TruncToInt32(pet->GetAtk())));
  v.SetText(*root, "暴击/Text", std::to_string(TruncToInt32(pet->GetBj())) + "%");
  v.SetText(*root, "爆伤/Text", std::to_string(TruncToInt32(pet->GetBjVal())) + "%");
  v.SetText(*root, "成长/Text", std::to_string(pet->m_cj));
  v.SetText(*root, "力量/Text", std::to_string(pet->m_atkZj));
  v.SetText(*root, "技巧/Text", std::to_string(pet->m_bjZj) + "%");
  v.SetText(*root, "敏捷/Text", std::to_string(pet->m_bjValZj) + "%");
}

}  // namespace game::screens
