/*
 * Polls IdleManager every frame and turns the messages that the cursor m_shown reports as new into
 * rising text objects. Each toast then runs on its own tween, which destroys it on completion.
 */
#include "game/core/field_toasts.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/field_view.h"
#include "game/core/idle_manager.h"

namespace game {

void FieldToasts::Update() {
  IdleManager* manager = IdleManager::Existing();
  // GetInstance is called only after the search has found a manager in the scene; without one, the
  // frame is skipped.
  if (manager == nullptr && engine::Object::FindObjectOfType<IdleManager>() != nullptr)
    manager = &IdleManager::GetInstance();
  if (manager == nullptr) return;
  for (const ToastMessage* message : m_shown.TakeNew(manager->RecentMessages())) Show(*message);
}

void FieldToasts::Show(const ToastMessage& message) {
  const engine::GameObject* tpl = m_tip.get();
  if (tpl == nullptr) return;
  engine::GameObject& toast = engine::GameObject::Instantiate(*tpl, &transform());
  toast.transform().SetLocalPosition(engine::Vector3::zero());
  toast.SetActive(true);
  if (auto* text = toast.GetComponentInChildren<engine::ui::TextMesh>()) {
    text->text = message.text;
    text->color = message.color;
  }
  // The callback holds a Ref, not the toast reference, because the toast may be destroyed before
  // the tween ends; get() then yields null.
  engine::Tween::LocalMoveY(toast, kRiseHeight, kSeconds).OnComplete([t = engine::Ref<engine::GameObject>(toast)] {
    if (engine::GameObject* go = t.get()) engine::Object::Destroy(go);
  });
}

}  // namespace game
