/*
 * Fills the detail of one pet from top to bottom, looking up each widget by path under the root.
 * Values come straight from the pet at the time of the call, so the owner must call Refresh after
 * a level-up, a refine or a new selection. A null pet only switches the root off and leaves the
 * old texts behind it.
 */
#include "game/screens/pet/pet_detail.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/progression/idle_pet_data.h"
#include "game/screens/pet/pet_display.h"
#include "game/screens/screen_view.h"
#include "game/vocabulary/idle_math.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

namespace ui = engine::ui;

PetDetail::PetDetail(const ScreenView& view, engine::GameObject& root) : m_view(&view), m_root(&root) {}

void PetDetail::Refresh(IdlePetData* pet) {
  engine::GameObject* root = m_root.get();
  if (root == nullptr) return;
  root->SetActive(pet != nullptr);
  if (pet == nullptr) return;
  const ScreenView& v = *m_view;
  v.SetShown(*root, kBattleMark, pet->m_isBattle);
  v.SetText(*root, "名称", pet->GetName());
  v.SetText(*root, "等级", "等级:" + std::to_string(pet->GetLv()));
  v.SetText(*root, "描述/Text", pet->GetDes());
  v.SetText(*root, "品质", pet->GetPetQualityDes());
  if (auto* quality = v.Widget<ui::Text>(*root, "品质")) quality->color = pet->GetPetQualityColr();
  if (auto* icon = v.Widget<ui::Image>(*root, "icon")) icon->sprite = PetIcon(pet->GetType());
  v.SetText(*root, "升级按钮/val", PetLevelPrice(*pet));
  v.SetText(*root, "洗练按钮/val", "精华:" + std::to_string(pet->GetRefresNum()));

  // A std::string, because the path constants are plain character pointers and could not be joined
  // with + to the literals below.
  const std::string attr = kAttributes;
  v.SetText(*root, attr + "攻速", "攻速:" + FormatNumber(pet->GetSpeed()));
  v.SetText(*root, attr + "攻击力", "攻击力:" + std::to_string(TruncToInt32(pet->GetAtk())));
  v.SetText(*root, attr + "暴击率", "暴击率:" + FormatF2(pet->GetBj()) + "%");
  v.SetText(*root, attr + "暴击伤害", "暴击伤害:" + FormatF2(pet->GetBjVal()) + "%");

  // Value first, then maximum. The loop pairs entry i with kAptitudeNames[i], so reordering one
  // list without the other puts numbers under the wrong row.
  const std::array<std::array<std::int32_t, 2>, 4> aptitudes = {{
      {pet->GetCjZj(), pet->GetCjZjMax()},
      {pet->GetAtkZj(), pet->GetAtkZjMax()},
      {pet->GetBjZj(), pet->GetBjZjMax()},
      {pet->GetBjValZj(), pet->GetBjValZjMax()},
  }};
  for (std::size_t i = 0; i < aptitudes.size(); ++i) {
    const auto [value, max] = aptitudes[i];
    const std::string path = std::string(kAptitudes) + kAptitudeNames[i];
    v.SetText(*root, path + "/Slider/Text", PetRatio(value, max));
    engine::GameObject* row = v.Child(*root, path);
    // The bar is taken as the row's first child, while its text is found by name, so the slider
    // must stay first in the layout. Without one the bar is skipped.
    engine::Transform* first = row ? row->transform().GetChild(0) : nullptr;
    // The bar starts at 0, not at the pet's minimum: 30 of 120 fills a quarter.
    ShowAptitude(first ? first->gameObject().GetComponent<ui::Slider>() : nullptr, 0.0f, float(max), float(value));
  }
}

}  // namespace game::screens
