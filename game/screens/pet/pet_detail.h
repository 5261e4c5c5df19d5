#pragma once
// The roster screen's detail of the selected pet: the "出战中" mark of the battle pet, name,
// level, talent, quality, the level-up and refine prices, attributes and the four aptitude
// bars; hidden while no pet is selected. Main thread.

#include <array>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {
class IdlePetData;
}

namespace game::screens {

class ScreenView;

class PetDetail {
 public:
  static constexpr const char* kBattleMark = "出战中";
  static constexpr const char* kAttributes = "属性/属性/属性/";
  static constexpr const char* kAptitudes = "属性/属性/资质/";
  static constexpr std::array<const char*, 4> kAptitudeNames = {"成长", "攻击", "暴击", "暴击率"};

  PetDetail(const ScreenView& view, engine::GameObject& root);

  // RefreshUI: `pet` null hides the detail.
  void Refresh(IdlePetData* pet);

 private:
  const ScreenView* m_view;
  engine::Ref<engine::GameObject> m_root;
};

}  // namespace game::screens
