#pragma once
// FieldToasts: shows IdleManager's toasts in the battle field. Each new message becomes a copy
// of the toast template under this object, rises to local height 450 over one second in its
// colour, and is removed. Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/toast_cursor.h"

namespace game {

struct ToastMessage;

class FieldToasts : public engine::Behaviour<FieldToasts> {
 public:
  static constexpr float kRiseHeight = 450.0f;
  static constexpr float kSeconds = 1.0f;

  engine::Ref<engine::GameObject> m_tip;  // template object holding a TextMesh

  void Update() override;
  // Shows one toast now.
  void Show(const ToastMessage& message);

 private:
  ToastCursor m_shown;
};

}  // namespace game
