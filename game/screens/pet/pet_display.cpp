#include "game/screens/pet/pet_display.h"

#include "engine/ui/slider.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_pet_data.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

std::string PetIcon(PetType type) { return IdleTools::GetIcon("pet_" + std::to_string(static_cast<int>(type))); }

std::string PetLevelPrice(const IdlePetData& pet) {
  return pet.IsMaxLv() ? kPetMaxLevelText : FormatNumber(static_cast<double>(pet.GetlvNum()));
}

void ShowAptitude(engine::ui::Slider* slider, float min, float max, float value) {
  if (slider == nullptr) return;
  slider->SetRange(min, max);
  slider->SetValueWithoutNotify(value);
  slider->disabledTint = slider->normalTint;  // read-only, yet drawn in full colour
}

}  // namespace game::screens
