#pragma once
// The arrow screen's runes tab: the rune arrow chooser, the inventory list (one row per rune
// not socketed, coloured by quality), the six sockets of the rune arrow, the detail of the
// selected rune with its buttons, and the draw and breakdown buttons. The rules and the two
// selections live in ArrowFwRules; after every operation the list, detail and sockets are
// rebuilt. Main thread.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/vocabulary/idle_types.h"
#include "game/progression/arrow_fw_rules.h"

namespace engine {
class GameObject;
}

namespace game {
class IdleFwData;
}

namespace game::screens {

class ScreenView;

class FwTab {
 public:
  // Child paths under the tab's root.
  static constexpr const char* kArrowRoot = "arrowRoot";  // buttons "0".."6"
  static constexpr const char* kEquipRoot = "equipRoot";  // sockets "0".."5"
  static constexpr const char* kFwList = "fwList";
  static constexpr const char* kFwTemplate = "fwList/fwTemplate";
  static constexpr const char* kFwDes = "fwDes";
  static constexpr const char* kNeedKh = "fwDes/needKh";
  static constexpr const char* kUnEquipBtns = "fwDes/unEquipBtns";  // 镶嵌, 升级, 分解
  static constexpr const char* kEquipBtns = "fwDes/equipBtns";      // 卸下, 升级
  static constexpr const char* kDrawOne = "抽一次";
  static constexpr const char* kDrawTen = "抽十次";
  static constexpr const char* kFenJieRoot = "一键分解";  // buttons "1".."5" by quality
  static constexpr const char* kKaHun = "卡魂";
  // Under a rune row, a socket and the detail.
  static constexpr const char* kName = "name";
  static constexpr const char* kImage = "Image";
  static constexpr const char* kSocketDes = "name/des";
  static constexpr const char* kDes = "des";

  FwTab(const ScreenView& view, engine::GameObject& root);

  // Makes `id` the rune arrow (refused with "箭矢未解锁!" unless unlocked and at level 100 or
  // more), marks its chooser button red and rebuilds everything. Returns whether it was taken.
  bool OnSelectArrowFw(std::int32_t id);
  void RefreshFwList();
  void RefreshEquipList();
  void UpdateFwDes();
  // A rune row (inventory position `id`) or a socket (`arroIdx`) was pressed.
  void ClickUnEquipFw(std::int32_t id);
  void ClickEquipFw(std::int32_t arroIdx);

  // The operations of the rune rules, each followed by a rebuild.
  void OnChouKaOne();
  void OnChouKaTen();
  void EquipFw();
  void UnEquipFw();
  void UpFw();
  void OnFenJie();
  void OnFenJieByType(FwQuality type);

  // m_kaHun = "卡魂:" + card soul (each frame).
  void RefreshKaHun();

  [[nodiscard]] const ArrowFwRules& rules() const { return m_rules; }

  engine::Ref<engine::ui::Text> m_needKhNum;
  engine::Ref<engine::ui::Text> m_kaHun;
  engine::Ref<engine::GameObject> m_fwListRoot;
  engine::Ref<engine::GameObject> m_equipRoot;
  engine::Ref<engine::GameObject> m_fwDesRoot;
  engine::Ref<engine::GameObject> m_arrowRoot;
  engine::Ref<engine::GameObject> m_fwTemplate;
  engine::Ref<engine::GameObject> m_equipBtns;
  engine::Ref<engine::GameObject> m_unEuipBtns;

 private:
  void RefreshAll();
  void ColourArrowButtons();
  // Name and description of `rune` in the detail.
  void ShowDetail(const IdleFwData& rune);

  const ScreenView* m_view;
  ArrowFwRules m_rules;
};

}  // namespace game::screens
