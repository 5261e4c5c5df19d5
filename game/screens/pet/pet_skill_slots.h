#pragma once
// The battle pet's eight skill slots: a locked slot shows its lock, an empty one nothing, a
// learned one the skill's picture tinted with its book kind's colour. Main thread.

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {
class IdlePetData;
}

namespace game::screens {

class ScreenView;

class PetSkillSlots {
 public:
  static constexpr const char* kLock = "lock";
  static constexpr const char* kIcon = "icon";

  // `root` holds the slots "0".."7".
  PetSkillSlots(const ScreenView& view, engine::GameObject& root);

  // RefreshPetSkill.
  void Refresh(const IdlePetData& pet);

 private:
  const ScreenView* m_view;
  engine::Ref<engine::GameObject> m_root;
};

}  // namespace game::screens
