#pragma once
// The roster screen: every pet (the battle pet included and marked) and the selected one's
// detail with deploy, level-up, refine, release and breakdown by quality. Buttons of features
// not offered show "功能未开放!". Rebuilds its list on "RefreshPet". Main thread.

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/screens/broadcast_subscription.h"
#include "game/screens/pet/pet_detail.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class PetUI : public engine::Behaviour<PetUI, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/pet_ui";
  static constexpr const char* kList = "list";
  static constexpr const char* kJh = "jh";
  static constexpr const char* kDetail = "detail";
  static constexpr const char* kDeployBtn = "detail/出战按钮";
  static constexpr const char* kLvUpBtn = "detail/升级按钮";
  static constexpr const char* kRefineBtn = "detail/洗练按钮";
  static constexpr const char* kReleaseBtn = "detail/放生按钮";
  static constexpr const char* kFenJieRoot = "detail/分解";  // buttons "1".."4" by quality
  static constexpr std::array<const char*, 2> kClosedFeatures = {"detail/合成按钮", "detail/进化按钮"};
  static constexpr const char* kNotOpen = "功能未开放!";

  PetUI() = default;
  // A copy starts unbuilt; its Awake finds its own widgets.
  PetUI(const PetUI& other) : Behaviour(other) {}

  // Creation: listens to "RefreshPet", binds the buttons, builds the list and the detail.
  void Awake() override;
  // Every frame: m_jhNum = "宠物精华:" + essence.
  void Update() override;

  void UpdateCell();
  void RefreshUI();
  void SelectPet(std::int32_t idx);
  void ClickUpLv();
  // Breaks down every pet but the battle pet of quality `idx` (1..4).
  void FenJie(int idx);
  static void ShowMsg();

  engine::Ref<engine::GameObject> m_scroll;
  engine::Ref<engine::ui::Text> m_jhNum;
  engine::Ref<engine::GameObject> m_transform;
  std::int32_t m_curIdx = -1;

 protected:
  void OnShow() override;

 private:
  void Rebuild();

  std::unique_ptr<PetDetail> m_detail;
  BroadcastSubscription m_onRefreshPet;
};

}  // namespace game::screens
