#include "game/core/field_toasts.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/field_view.h"
#include "game/core/idle_manager.h"

namespace game {

void FieldToasts::Update() {
  IdleManager* manager = IdleManager::Existing();
  if (manager == nullptr && engine::Object::FindObjectOfType<IdleManager>() != nullptr) manager = &IdleManager::GetInstance();
  if (manager == nullptr) return;
  const auto& messages = manager->RecentMessages();
  // New messages are those after the last one shown (elements of a deque keep their place).
  std::vector<const ToastMessage*> fresh;
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    if (&*it == m_lastSeen && it->text == m_lastText) break;
    fresh.push_back(&*it);
  }
  for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) Show(**it);
  if (!messages.empty()) {
    m_lastSeen = &messages.back();
    m_lastText = messages.back().text;
  }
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
  engine::Tween::LocalMoveY(toast, kRiseHeight, kSeconds).OnComplete([t = engine::Ref<engine::GameObject>(toast)] {
    if (engine::GameObject* go = t.get()) engine::Object::Destroy(go);
  });
}

}  // namespace game
