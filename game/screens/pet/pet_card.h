#pragma once
// The selected pet's card in the main pet screen's drawer: name, quality, level, attributes
// and aptitudes; hidden while no pet is selected. Main thread.

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {
class IdlePetData;
}

namespace game::screens {

class ScreenView;

class PetCard {
 public:
  PetCard(const ScreenView& view, engine::GameObject& root);

  // RefreshSelect: `pet` null hides the card.
  void Refresh(IdlePetData* pet);

 private:
  const ScreenView* m_view;
  engine::Ref<engine::GameObject> m_root;
};

}  // namespace game::screens
