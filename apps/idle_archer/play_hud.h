#pragma once
// A small HUD over the "Game" scene until the real main screen arrives: a top bar with the
// stage line, gold, diamonds and kill points, and a bottom row with the challenge button and
// one level-up button per unlocked arrow kind. It only shows the managers' figures and forwards
// presses to their operations. Main thread.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/vocabulary/idle_types.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace idle_archer {

class PlayHud : public engine::Behaviour<PlayHud> {
 public:
  static constexpr const char* kLayoutPath = "ui/play_hud";
  // Widget paths under the HUD's root.
  static constexpr const char* kStagePath = "顶栏/关卡";
  static constexpr const char* kGoldPath = "顶栏/金币";
  static constexpr const char* kDiamondPath = "顶栏/钻石";
  static constexpr const char* kKillPath = "顶栏/杀敌";
  static constexpr const char* kChallengePath = "底栏/挑战";
  static constexpr const char* kChallengeTextPath = "底栏/挑战/Text";
  static constexpr const char* kTimerPath = "底栏/剩余";
  // Arrow kind k's button is "底栏/箭矢" + k, with the texts "名称", "等级" and "价格".
  [[nodiscard]] static std::string ArrowPath(int kind);

  // Builds the layout as a root object with the HUD on it; null (logged) when the layout does
  // not load.
  static PlayHud* Create();

  void Start() override;
  void Update() override { Refresh(); }
  // Shows the managers' current figures (each frame).
  void Refresh();

 private:
  struct ArrowButton {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::ui::Image> back;
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::ui::Text> price;
  };

  void RefreshTopBar();
  void RefreshArrows();
  void SetText(const char* path, const std::string& text);

  std::array<ArrowButton, game::IdleConfig::ArrowTypesCount> m_arrows;
};

// Registers the scene "Game" as the field of game::GameScene with this HUD over it (replacing
// the plain registration).
void RegisterGameSceneWithHud();

}  // namespace idle_archer
