#include "apps/idle_archer/ad_overlay.h"

#include <cmath>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/ads/stand_in_ad_provider.h"

namespace idle_archer {

namespace ui = engine::ui;

AdOverlay& AdOverlay::Create(std::shared_ptr<platform::StandInAdProvider> sdk) {
  engine::GameObject& root = engine::GameObject::Create("AdOverlay");
  engine::Object::DontDestroyOnLoad(root);
  root.AddComponent<ui::RectTransform>();
  root.AddComponent<ui::Canvas>().sortingOrder = 1000;  // above every panel
  AdOverlay& overlay = root.AddComponent<AdOverlay>();
  // Must come before the close button is wired: the parameter is empty after the move, so the
  // listener takes its weak pointer from the member.
  overlay.m_sdk = std::move(sdk);

  engine::GameObject& layer = engine::GameObject::Create("广告", &root.transform());
  layer.AddComponent<ui::RectTransform>().StretchToParent();
  layer.AddComponent<ui::Image>(ui::Color::Bytes(10, 10, 20, 235));  // stops presses to the game
  engine::GameObject& title = engine::GameObject::Create("标题", &layer.transform());
  title.AddComponent<ui::RectTransform>(ui::Vec2{0, 0.5f}, ui::Vec2{1, 0.5f}, ui::Vec2{0.5f, 0.5f}, ui::Vec2{0, 120});
  title.AddComponent<ui::Text>("广告（测试）", 48);
  engine::GameObject& countdown = engine::GameObject::Create("倒计时", &layer.transform());
  countdown.AddComponent<ui::RectTransform>(ui::Vec2{0, 0.4f}, ui::Vec2{1, 0.4f}, ui::Vec2{0.5f, 0.5f},
                                            ui::Vec2{0, 80});
  countdown.AddComponent<ui::Text>("", 32);
  engine::GameObject& close = engine::GameObject::Create("关闭", &layer.transform());
  close.AddComponent<ui::RectTransform>(ui::Vec2{1, 1}, ui::Vec2{1, 1}, ui::Vec2{1, 1}, ui::Vec2{140, 70})
      .SetAnchoredPosition(ui::Vec2{-20, -20});
  close.AddComponent<ui::Image>(ui::Color::Bytes(80, 80, 90));
  // Weak, so the button does not keep the SDK alive; once it is gone, a press does nothing.
  close.AddComponent<ui::Button>().onClick.AddListener([sdk = std::weak_ptr(overlay.m_sdk)] {
    if (const auto s = sdk.lock()) s->Close();
  });
  engine::GameObject& label = engine::GameObject::Create("文字", &close.transform());
  label.AddComponent<ui::RectTransform>().StretchToParent();
  label.AddComponent<ui::Text>("关闭", 28);

  overlay.m_layer = &layer;
  overlay.m_countdown = &countdown;
  layer.SetActive(false);
  return overlay;
}

bool AdOverlay::Visible() const { return m_layer && m_layer->activeSelf(); }

void AdOverlay::Update() {
  engine::GameObject* layer = m_layer.get();
  if (layer == nullptr || !m_sdk) return;
  const bool showing = m_sdk->Showing();
  // Switches only on a change, not on each frame.
  if (layer->activeSelf() != showing) layer->SetActive(showing);
  if (!showing) return;
  if (auto* text = m_countdown ? m_countdown->GetComponent<ui::Text>() : nullptr) {
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when no time is left.
    text->text = m_sdk->Watched() ? std::string("奖励已获得，可以关闭")
                                  : "剩余 " + std::to_string(static_cast<int>(std::ceil(m_sdk->SecondsLeft()))) + " 秒";
  }
}

}  // namespace idle_archer
