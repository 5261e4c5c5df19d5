#pragma once
// A panel opened over the main screen: its content layout sits inside the shared frame
// (assets/ui/panel_frame.json: title bar, close button "关闭", content area), one canvas above
// the main screen. A panel without a close button is modal: a dimmed backdrop over the whole
// screen takes every press outside it. The component lives on the content's root object, so its
// child paths are those of the content layout. Hidden panels get no Update. Main thread.
//
//   auto* shop = ScreenPanel::Create<ShopView>("ui/shop_view", "商店");
//   shop->Show();  // OnShow() refreshes it

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/screens/screen_view.h"

namespace game::screens {

class ScreenPanel : public ScreenView {
 public:
  static constexpr const char* kFrameLayout = "ui/panel_frame";
  // Paths in the frame.
  static constexpr const char* kTitlePath = "窗口/标题栏/标题";
  static constexpr const char* kClosePath = "窗口/标题栏/关闭";
  static constexpr const char* kContentPath = "窗口/内容";
  static constexpr const char* kBackdropPath = "遮罩";
  static constexpr int kSortingOrder = 10;
  static constexpr int kModalSortingOrder = 20;  // above every other panel

  // Builds the frame titled `title` with the layout `contentLayout` inside, puts a T on the
  // content's root and leaves the panel hidden. Without `closable` the frame has no close
  // button and is modal (a panel that closes itself). Null (logged) when a layout does not load.
  template <class T>
  static T* Create(std::string_view contentLayout, const std::string& title, bool closable = true);

  // Shows the frame and calls OnShow.
  void Show();
  void Hide();
  [[nodiscard]] bool IsShown() const;
  // The frame's root (the object shown and hidden); the panel's own object without a frame.
  [[nodiscard]] engine::GameObject& frame() const;

 protected:
  ScreenPanel() = default;
  // Refreshes what the panel shows each time it opens.
  virtual void OnShow() {}
  // Runs once the panel is built and hidden (a panel that opens itself decides here).
  virtual void OnCreated() {}

 private:
  // The frame with the content inside; returns the content's root or null.
  static engine::GameObject* BuildFramed(std::string_view contentLayout, const std::string& title, bool closable);
  void Attach(engine::GameObject& frameRoot);

  engine::Ref<engine::GameObject> m_frame;
};

template <class T>
T* ScreenPanel::Create(std::string_view contentLayout, const std::string& title, bool closable) {
  engine::GameObject* content = BuildFramed(contentLayout, title, closable);
  if (content == nullptr) return nullptr;
  engine::GameObject& frameRoot = content->transform().root().gameObject();
  T& panel = content->AddComponent<T>();
  panel.Attach(frameRoot);
  return &panel;
}

}  // namespace game::screens
