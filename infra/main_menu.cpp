/*
 * Turns clicks on two buttons into scene loads; the listeners capture a Ref instead of a raw
 * pointer, so a click after the menu is gone does nothing.
 */
#include "infra/main_menu.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace infra {

void Main::Awake() {
  const engine::Ref<Main> self(this);
  if (engine::ui::Button* b = btnLoadAdScene.get())
    b->onClick.AddListener([self] {
      if (Main* m = self.get()) m->LoadAdScene();
    });
  if (engine::ui::Button* b = btnLoadCustomScene.get())
    b->onClick.AddListener([self] {
      if (Main* m = self.get()) m->LoadCustomScene();
    });
}

void Main::LoadAdScene() { engine::SceneManager::LoadScene(kAdScene); }

void Main::LoadCustomScene() { engine::SceneManager::LoadScene(kCustomScene); }

}  // namespace infra
