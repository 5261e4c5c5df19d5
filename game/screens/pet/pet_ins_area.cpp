/*
 * Looks up the text, picture and slider widgets of two layout areas once, in the constructor, and
 * writes one pet's data into them on each Refresh. The widgets are held as references, so Refresh
 * needs neither the view nor any paths. It takes a pet by reference: the caller must deal with the
 * case of no selection.
 */
#include "game/screens/pet/pet_ins_area.h"

#include <string>

#include "engine/ui/slider.h"
#include "game/progression/idle_pet_data.h"
#include "game/screens/pet/pet_display.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"
#include "game/vocabulary/idle_math.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

namespace ui = engine::ui;

PetInsArea::PetInsArea(const ScreenView& view, engine::GameObject& top, engine::GameObject& ins,
                       engine::Ref<ui::Text> needJj)
    : m_name(view.Widget<ui::Text>(top, kName)),
      m_tianfu(view.Widget<ui::Text>(top, kTianfu)),
      m_pinzhi(view.Widget<ui::Text>(top, kPinzhi)),
      m_lv(view.Widget<ui::Text>(top, kLv)),
      m_price(view.Widget<ui::Text>(top, kPrice)),
      m_icon(view.Widget<ui::Image>(top, kIcon)),
      m_needJj(std::move(needJj)),
      m_cj(view.Widget<ui::Text>(ins, kCj)),
      m_cjText(view.Widget<ui::Text>(ins, kCjText)),
      m_cjSlider(view.Widget<ui::Slider>(ins, kCjSlider)) {
  // Slider i and text i come from the same path, with the text directly below its slider. Refresh
  // relies on this shared index.
  for (std::size_t i = 0; i < kAptitudes.size(); ++i) {
    m_aptitudeSliders[i] = view.Widget<ui::Slider>(ins, kAptitudes[i]);
    m_aptitudeTexts[i] = view.Widget<ui::Text>(ins, std::string(kAptitudes[i]) + "/Text");
  }
  for (std::size_t i = 0; i < kAttributes.size(); ++i) m_attributes[i] = view.Widget<ui::Text>(ins, kAttributes[i]);
}

void PetInsArea::Refresh(IdlePetData& pet) {
  WriteText(m_name, pet.GetName());
  WriteText(m_tianfu, pet.GetDes());
  WriteText(m_pinzhi, pet.GetPetQualityDes(), pet.GetPetQualityColr());
  WriteText(m_lv, "等级:" + std::to_string(pet.GetLv()));
  WriteText(m_price, PetLevelPrice(pet));
  SetPicture(m_icon, PetIcon(pet.GetType()));
  WriteText(m_needJj, "精华:" + std::to_string(pet.GetRefresNum()));

  WriteText(m_cj, "成长:(" + PetRatio(pet.GetCjZj(), pet.GetCjZjMax()) + ")");
  // The growth numbers are already part of m_cj's line, so the separate text is blanked to avoid
  // showing them twice.
  WriteText(m_cjText, "");
  // This bar starts at the pet's minimum, unlike the one in PetDetail: with a range of 20 to 120,
  // a value of 70 fills half.
  ShowAptitude(m_cjSlider.get(), float(pet.GetCjZjMin()), float(pet.GetCjZjMax()), float(pet.GetCjZj()));
  // Minimum, maximum, value: the order must match the unpacking in the loop, and the rows must
  // match kAptitudes.
  const std::array<std::array<std::int32_t, 3>, 3> aptitudes = {{
      {pet.GetAtkZjMin(), pet.GetAtkZjMax(), pet.GetAtkZj()},
      {pet.GetBjZjMin(), pet.GetBjZjMax(), pet.GetBjZj()},
      {pet.GetBjValZjMin(), pet.GetBjValZjMax(), pet.GetBjValZj()},
  }};
  for (std::size_t i = 0; i < aptitudes.size(); ++i) {
    const auto [min, max, value] = aptitudes[i];
    std::string shown = "(";
    shown += PetRatio(value, max);
    shown += ')';
    WriteText(m_aptitudeTexts[i], std::move(shown));
    ShowAptitude(m_aptitudeSliders[i].get(), float(min), float(max), float(value));
  }

  // The indices follow the order of kAttributes, from which the constructor filled m_attributes.
  // Attack and both critical values are cut, so 57.8 reads 57.
  WriteText(m_attributes[0], "攻速:" + FormatF2(pet.GetSpeed()));
  WriteText(m_attributes[1], "攻击:" + std::to_string(TruncToInt32(pet.GetAtk())));
  WriteText(m_attributes[2], "暴击:" + std::to_string(TruncToInt32(pet.GetBj())) + "%");
  WriteText(m_attributes[3], "爆伤:" + std::to_string(TruncToInt32(pet.GetBjVal())) + "%");
}

}  // namespace game::screens
