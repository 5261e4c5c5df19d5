#pragma once
// One row of the arrow screen's list: an arrow kind's picture, its lock flag, the cool-down
// mask with its radial fill and the seconds left. Pressing the row selects the kind. Main
// thread.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class ArrowView;

class ArrowItem {
 public:
  // Child paths under a row.
  static constexpr const char* kIcon = "icon";
  static constexpr const char* kCdMask = "cdMask";
  static constexpr const char* kCdTxt = "cdTxt";
  static constexpr const char* kBtn = "btn";
  static constexpr const char* kLockFlag = "lockFlag";
  static constexpr const char* kName = "name";

  // Finds the row's widgets and binds its button to view.SelectArrow(id).
  ArrowItem(ArrowView& view, std::int32_t id, engine::GameObject& obj);

  // Shows arrow kind `id` as it is now; `selected` brightens the row.
  void Refresh(bool selected);

  ArrowView* view;
  std::int32_t id;
  engine::Ref<engine::GameObject> obj;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Image> cdMask;
  engine::Ref<engine::ui::Text> cdTxt;
  engine::Ref<engine::ui::Button> btn;
  engine::Ref<engine::GameObject> lockFlag;
  engine::Ref<engine::ui::Text> nameTxt;
};

}  // namespace game::screens
