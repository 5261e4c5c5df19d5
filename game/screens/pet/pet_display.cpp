/*
 * Holds the formatting and widget filling that the pet screens share, as free functions without
 * state of their own. Everything they need is passed in, and a row's press handler keeps its own
 * copy of the index and callback.
 */
#include "game/screens/pet/pet_display.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_pet_data.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

// The enum's number is part of the picture's name, so renumbering PetType changes which picture is
// loaded.
std::string PetIcon(PetType type) { return IdleTools::GetIcon("pet_" + std::to_string(static_cast<int>(type))); }

std::string PetLevelPrice(const IdlePetData& pet) {
  return pet.IsMaxLv() ? kPetMaxLevelText : FormatNumber(static_cast<double>(pet.GetlvNum()));
}

// The listener is added, not replaced, so a row should be filled once. Its index is fixed here, so
// rows must be rebuilt when roster positions shift.
void FillPetRow(const ScreenView& view, engine::GameObject& row, const IdlePetData& pet, std::int32_t idx,
                std::function<void(std::int32_t)> onPress) {
  row.SetName(std::to_string(idx));
  WriteText(view.Widget<engine::ui::Text>(row, "Text"), pet.GetName(), pet.GetPetQualityColr());
  SetPicture(view.Widget<engine::ui::Image>(row, "icon"), PetIcon(pet.GetType()));
  if (auto* button = row.GetComponent<engine::ui::Button>())
    button->onClick.AddListener([idx, press = std::move(onPress)] { press(idx); });
}

std::string PetRatio(std::int32_t value, std::int32_t max) {
  std::string text = std::to_string(value);
  text += '/';
  text += std::to_string(max);
  return text;
}

void ShowAptitude(engine::ui::Slider* slider, float min, float max, float value) {
  if (slider == nullptr) return;
  // The range goes in before the value, so the value is placed on the new scale.
  slider->SetRange(min, max);
  slider->SetValueWithoutNotify(value);
  slider->disabledTint = slider->normalTint;  // read-only, yet drawn in full colour
}

}  // namespace game::screens
