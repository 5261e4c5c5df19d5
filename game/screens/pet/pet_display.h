#pragma once
// What both pet screens show the same way: a pet kind's picture, the level-up price (or
// "最高级" at the top level) and an aptitude bar. Main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "game/vocabulary/idle_types.h"

namespace engine::ui {
class Slider;
}

namespace engine {
class GameObject;
}

namespace game {
class IdlePetData;
}

namespace game::screens {

class ScreenView;

inline constexpr const char* kPetMaxLevelText = "最高级";

// "Icon/pet_1" .. "Icon/pet_4" by kind.
[[nodiscard]] std::string PetIcon(PetType type);
// GetlvNum() in the game's number format, or kPetMaxLevelText for a pet at its last level.
[[nodiscard]] std::string PetLevelPrice(const IdlePetData& pet);
// A pet list row made from its template: named after roster position `idx`, the pet's name in
// its quality colour ("Text") and its picture ("icon"); pressing it calls `onPress(idx)`.
void FillPetRow(const ScreenView& view, engine::GameObject& row, const IdlePetData& pet, std::int32_t idx,
                std::function<void(std::int32_t)> onPress);
// "value/max".
[[nodiscard]] std::string PetRatio(std::int32_t value, std::int32_t max);
// A read-only bar over [min, max] at `value` (null: nothing).
void ShowAptitude(engine::ui::Slider* slider, float min, float max, float value);

}  // namespace game::screens
