#pragma once
// MainUI: the heads-up display over the battle field. Each frame it shows gold and diamonds,
// the stage line and the challenge timer by the stage manager's state, the time left of the
// three ad boosts and the sound button's text; it switches the panels (place 1, the pets, opens
// from stage 10), moves the drawer m_Gm, sets the angle between arrows from its slider and
// toggles the sound. BuffView, WatchUI and PlayerInsUI sit on the same object. Main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "game/screens/screen_view.h"

namespace game::screens {

class ScreenPanel;

class MainUI : public engine::Behaviour<MainUI, ScreenView> {
 public:
  static constexpr const char* kLayoutPath = "ui/main_ui";
  static constexpr const char* kMoneyPath = "顶栏/金币/数量";
  static constexpr const char* kDiamondPath = "顶栏/钻石/数量";
  static constexpr const char* kAudioPath = "顶栏/音效";
  static constexpr const char* kAudioTextPath = "顶栏/音效/Text";
  static constexpr const char* kStagePath = "顶栏/关卡";
  static constexpr const char* kTimerPath = "顶栏/剩余";
  static constexpr const char* kChallengePath = "底栏/挑战";
  static constexpr const char* kChallengeTextPath = "底栏/挑战/Text";
  static constexpr const char* kSliderPath = "底栏/夹角";
  static constexpr const char* kSliderTextPath = "底栏/夹角/数值";
  static constexpr const char* kDrawerPath = "抽屉";
  static constexpr const char* kMovePath = "抽屉/移动";
  static constexpr const char* kMoveTextPath = "抽屉/移动/Text";
  static constexpr const char* kSpeedPath = "抽屉/增益/攻速";
  static constexpr const char* kDamagePath = "抽屉/增益/伤害";
  static constexpr const char* kMoneyBoostPath = "抽屉/增益/金币";
  static constexpr const char* kBoostLeft = "/剩余";  // under each boost: its seconds left
  static constexpr const char* kMenuPath = "底栏/菜单";
  static constexpr const char* kMenuTemplate = "按钮";  // the menu's hidden button template
  static constexpr const char* kPetGateText = "达到10关解锁宠物";
  static constexpr std::int32_t kPetPanel = 1;
  static constexpr std::int32_t kPetStage = 10;
  static constexpr float kDrawerTop = 900.0f;
  static constexpr float kDrawerDown = 750.0f;

  struct Options {
    bool soundOn = true;
    std::string storeUrl;  // the store-review button's page (configuration)
  };
  // Builds the main screen (with BuffView, WatchUI and PlayerInsUI) and every registered panel.
  // Null (logged) when the layout does not load.
  static MainUI* Create(const Options& options);
  // The menu button of panel `name`: kMenuPath + "/" + name.
  [[nodiscard]] static std::string MenuButtonPath(std::string_view name);

  void Awake() override;
  void Update() override { Refresh(); }
  // The per-frame texts.
  void Refresh();

  // Hides every panel and shows panel `idx`; the pet panel (1) below stage 10 shows the red
  // toast "达到10关解锁宠物" and changes nothing.
  void ShowView(std::int32_t idx);
  // Opens the registered panel `name` (a menu panel through ShowView); false when unknown.
  bool OpenPanel(std::string_view name);
  // The panel built for `name`, or null.
  [[nodiscard]] ScreenPanel* Panel(std::string_view name) const;
  // m_Gm between local heights 900 (isTop) and 750.
  void ChangePos();
  // The slider: IdleManager::m_arrowRotate = a truncated.
  void ValueChange(float a);
  // Music volume 0 <-> 1; the game's sounds are muted with it.
  void OnClickAudioBtn();

  std::vector<engine::Ref<ScreenPanel>> m_views;
  engine::Ref<engine::ui::Slider> m_slider;
  engine::Ref<engine::audio::AudioSource> audioSource;
  engine::Ref<engine::ui::Button> audioBtn;
  engine::Ref<engine::GameObject> m_Gm;
  bool isTop = true;

 private:
  void BuildPanels();
  void RefreshStage();
  void RefreshBoost(const char* path, bool on, double seconds) const;

  std::vector<std::pair<std::string, engine::Ref<ScreenPanel>>> m_panelsByName;
};

}  // namespace game::screens
