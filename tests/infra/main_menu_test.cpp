/*
 * Presses the menu's two buttons and follows each into its scene. A press only requests the scene;
 * the next world tick makes it active.
 */
#include "infra/main_menu.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace infra {
namespace {

TEST(Main, ButtonsLoadTheTwoAdvertisingScenes) {
  engine::World world;
  // The scenes are registered with empty builders, since only their names matter here.
  engine::SceneManager::RegisterScene(Main::kAdScene, [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(Main::kCustomScene, [](engine::Scene&) {});
  engine::GameObject& menu = engine::GameObject::Create("menu");
  // The menu stays inactive while Main is added and its button fields are set, so they are in
  // place when it is activated.
  menu.SetActive(false);
  auto& ad = engine::GameObject::Create("ad", &menu.transform()).AddComponent<engine::ui::Button>();
  auto& custom = engine::GameObject::Create("custom", &menu.transform()).AddComponent<engine::ui::Button>();
  auto& main = menu.AddComponent<Main>();
  main.btnLoadAdScene = &ad;
  main.btnLoadCustomScene = &custom;
  menu.SetActive(true);
  ASSERT_TRUE(ad.Press());
  EXPECT_EQ(engine::SceneManager::PendingScene(), "SampleScene");
  world.Tick(0.01f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SampleScene");
  // A second menu is built for the new scene, this time with btnLoadAdScene left unset.
  engine::GameObject& menu2 = engine::GameObject::Create("menu");
  auto& custom2 = engine::GameObject::Create("custom", &menu2.transform()).AddComponent<engine::ui::Button>();
  menu2.SetActive(false);
  menu2.AddComponent<Main>().btnLoadCustomScene = &custom2;
  menu2.SetActive(true);
  custom2.Press();
  world.Tick(0.01f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "AdDemo");
}

}  // namespace
}  // namespace infra
