#pragma once
// The arrow screen: the list of the seven arrow kinds with their cool-downs, the selected
// kind's basic part (level-up) and four tabs: attributes, buffs with their re-rolls, runes and
// strengthening. It shows the rules' figures and forwards presses to their operations.
// Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/vocabulary/idle_types.h"
#include "game/screens/arrow/advance_info.h"
#include "game/screens/arrow/arrow_item.h"
#include "game/screens/arrow/basic_info.h"
#include "game/screens/arrow/fw_tab.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class ArrowView : public engine::Behaviour<ArrowView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/arrow_view";
  // Child paths under the screen's root.
  static constexpr const char* kArrowTemplate = "arrowList/arrowTemplate";
  static constexpr const char* kBasic = "basic";
  static constexpr const char* kAdvance = "advance";
  static constexpr const char* kTabButtons = "tabs";  // buttons "0".."3"
  static constexpr std::array<const char*, 4> kTabs = {"属性页", "advance", "符文页", "强化页"};
  static constexpr const char* kQhLv = "强化页/lv";
  static constexpr const char* kQhDes = "强化页/des";
  static constexpr const char* kQhNeedNum = "强化页/花费/needNum";
  static constexpr const char* kQhRate = "强化页/rate";
  static constexpr const char* kQhBtn = "强化页/qhBtn";
  static constexpr int kAttrTab = 0;
  static constexpr int kBuffTab = 1;
  static constexpr int kFwTab = 2;
  static constexpr int kQhTab = 3;
  // Arrow rows sit side by side from the template's place.
  static constexpr float kArrowStep = 97.0f;

  ArrowView() = default;
  // A copy starts unbuilt; its Awake finds its own widgets.
  ArrowView(const ArrowView& other) : Behaviour(other) {}

  // Creation: finds the template and the parts, binds the buttons, SelectArrow(0).
  void Awake() override;
  // Every frame: the list, both info parts and the card soul text.
  void Update() override;

  void SelectArrow(std::int32_t id);
  // Tab 0 attributes, 1 buffs, 2 runes (arrow level 100), 3 strengthening (level 130); a
  // refused tab shows its refusal and the current tab stays.
  void ShowFunGm(int idx);
  void RefreIns(std::int32_t idx);
  void RefreshQH();
  void RefreshDetail();
  void RefreshArrowList();
  // The strengthening button.
  void OnQhBtn();

  // The tab shown, -1 before the first.
  [[nodiscard]] int shownTab() const { return m_shownTab; }
  [[nodiscard]] FwTab& fw() { return *m_fw; }

  std::array<engine::Ref<engine::GameObject>, 4> m_funGm;
  engine::Ref<engine::ui::Text> m_des;
  engine::Ref<engine::ui::Text> m_lv;
  engine::Ref<engine::ui::Text> m_needNum;
  engine::Ref<engine::ui::Text> m_rateTxt;
  engine::Ref<engine::GameObject> m_insRoot;
  std::int32_t curID = 0;
  engine::Ref<engine::GameObject> arrowTemplate;
  std::unique_ptr<BasicInfo> basicInfo;
  std::unique_ptr<AdvanceInfo> advanceInfo;
  std::vector<std::unique_ptr<ArrowItem>> arrowItems;

 protected:
  void OnShow() override;

 private:
  // The row of arrow kind `id`, made from the template the first time; null without one.
  ArrowItem* Item(std::int32_t id);
  void ShowOnly(int idx);
  void ColourTabButtons();

  std::unique_ptr<FwTab> m_fw;
  int m_shownTab = -1;
};

}  // namespace game::screens
