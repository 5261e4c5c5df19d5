#pragma once
// FieldToasts: shows IdleManager's toasts in the battle field. Each new message becomes a copy
// of the toast template under this object, rises to local height 450 over one second in its
// colour, and is removed. Main thread only.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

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
  const ToastMessage* m_lastSeen = nullptr;  // stable: the history is a deque
  std::string m_lastText;
};

}  // namespace game
