#pragma once
// Main: the start menu. Its two buttons load the advertising demonstration scenes.
// Main thread only.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
}

namespace infra {

class Main : public engine::Behaviour<Main> {
 public:
  static constexpr const char* kAdScene = "SampleScene";
  static constexpr const char* kCustomScene = "AdDemo";

  engine::Ref<engine::ui::Button> btnLoadAdScene;
  engine::Ref<engine::ui::Button> btnLoadCustomScene;

  // Connects the buttons to the two loads.
  void Awake() override;
  // Loads "SampleScene" / "AdDemo" (logged and ignored when the scene is not registered).
  void LoadAdScene();
  void LoadCustomScene();
};

}  // namespace infra
