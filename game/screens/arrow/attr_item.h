#pragma once
// One buff row of the arrow screen: the slot's re-roll lock button (its picture shows whether
// the slot is kept) and the slot's description, or "未解锁" for a closed slot. Main thread.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class ScreenView;

class AttrItem {
 public:
  static constexpr const char* kLockBtn = "lockBtn";
  static constexpr const char* kDesc = "desc";
  static constexpr const char* kLockedIcon = "equip_attr_lock";
  static constexpr const char* kOpenIcon = "equip_attr_open";
  static constexpr const char* kClosedText = "未解锁";

  // Finds the row's widgets and binds the lock button to ChangeResetLock(index) of the arrow
  // last refreshed.
  AttrItem(const ScreenView& view, engine::GameObject& obj, int index);

  void Refresh(std::int32_t arrowId, int slot);

  engine::Ref<engine::GameObject> obj;
  std::int32_t id = 0;
  int index = 0;
  engine::Ref<engine::ui::Button> lockBtn;
  engine::Ref<engine::ui::Image> lockIcon;
  engine::Ref<engine::ui::Text> desc;
};

}  // namespace game::screens
