/*
 * Registers the panels and a builder for the scene that lays the toast layer and the main screen
 * over the battle field. The builder holds its own copy of the options, since it can run after
 * Register has returned.
 */
#include "game/screens/screens_scene.h"

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "game/core/field_toasts.h"
#include "game/core/game_scene.h"
#include "game/screens/panel_registry.h"
#include "game/screens/toast_view.h"

namespace game::screens {

void ScreensScene::Register(Options options) {
  RegisterGamePanels();
  engine::SceneManager::RegisterScene(GameScene::kName, [options](engine::Scene&) {
    // Must come first: the search below can only find field toasts that exist.
    GameScene::Build();
    // Toasts show over the panels instead of on the field under them.
    if (auto* fieldToasts = engine::Object::FindObjectOfType<FieldToasts>()) fieldToasts->SetEnabled(false);
    ToastView::Create();
    MainUI* main = MainUI::Create(options.main);
    if (main == nullptr || options.startPanel.empty()) return;
    if (!main->OpenPanel(options.startPanel)) engine::Debug::LogError("no panel \"" + options.startPanel + "\"");
  });
}

}  // namespace game::screens
