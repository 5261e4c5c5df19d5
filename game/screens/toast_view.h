#pragma once
// ToastView: IdleManager's toasts over every screen and panel (the field's own toasts would sit
// under the panels). Each new message becomes a copy of the template "提示": a dark pill with
// the text in its colour, rising from the middle of the screen for one second. Main thread.

#include "engine/core/component.h"
#include "game/core/toast_cursor.h"
#include "game/screens/screen_view.h"

namespace game {
struct ToastMessage;
}

namespace game::screens {

class ToastView : public engine::Behaviour<ToastView, ScreenView> {
 public:
  static constexpr const char* kLayoutPath = "ui/toast_view";
  static constexpr const char* kTemplatePath = "提示";
  static constexpr float kStartY = 640.0f;
  static constexpr float kRise = 160.0f;
  static constexpr float kSeconds = 1.0f;

  // Builds the toast layer (a canvas above the panels); null (logged) when it does not load.
  static ToastView* Create();

  void Update() override;
  void Show(const ToastMessage& message);

 private:
  ToastCursor m_shown;
};

}  // namespace game::screens
