/*
 * Turns the manager's new messages into rising copies of a template. Update polls the recent
 * messages, m_shown picks out those not taken before, and Show gives each its own copy, which
 * lasts until its tween completes.
 */
#include "game/screens/toast_view.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/idle_manager.h"

namespace game::screens {

ToastView* ToastView::Create() {
  engine::GameObject* root = BuildScreenLayout(kLayoutPath);
  return root ? &root->AddComponent<ToastView>() : nullptr;
}

void ToastView::Update() {
  IdleManager* manager = IdleManager::Existing();
  if (manager == nullptr) return;
  for (const ToastMessage* message : m_shown.TakeNew(manager->RecentMessages())) Show(*message);
}

void ToastView::Show(const ToastMessage& message) {
  engine::GameObject* tpl = Child(kTemplatePath);
  if (tpl == nullptr) return;
  engine::GameObject& toast = engine::GameObject::Instantiate(*tpl, &transform());
  toast.SetActive(true);
  if (auto* text = toast.GetComponentInChildren<engine::ui::Text>()) {
    text->text = message.text;
    text->color = message.color;
  }
  engine::Vector3 p = toast.transform().localPosition();
  // Only y is replaced; x and z stay as the copy has them. The rise goes from 640 to 640 + 160 =
  // 800.
  p.y = kStartY;
  toast.transform().SetLocalPosition(p);
  // The callback holds a weak handle because the toast may be gone before the tween completes.
  engine::Tween::LocalMoveY(toast, kStartY + kRise, kSeconds).OnComplete([t = engine::Ref<engine::GameObject>(toast)] {
    if (engine::GameObject* go = t.get()) engine::Object::Destroy(go);
  });
}

}  // namespace game::screens
