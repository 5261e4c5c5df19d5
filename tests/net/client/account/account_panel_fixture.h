#pragma once
// The account panel in the loaded game (the screens' fixture: a fresh world, a private storage
// folder, a trusted clock), its client aimed at a loopback port. The panel is driven by child
// path; frames run with a short pause between them, in bounded loops, so the network has time.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/ui/test_input.h"
#include "net/client/account/account_panel.h"
#include "net/client/account/client_manager.h"
#include "net/client/account/logic_view.h"
#include "tests/game/screens/screens_fixture.h"

namespace net::account::testing {

class AccountPanelTest : public game::screens::testing::ScreensTest {
 protected:
  static constexpr int kMaxFrames = 5000;  // ~5 s or more of waiting, then a test gives up

  // Loads the game with the client aimed at 127.0.0.1:`port`; `open` opens the account panel
  // (which connects).
  void LoadWithServer(std::int32_t port, bool open = true) {
    RegisterAccountPanel({"127.0.0.1", port});
    LoadGame();
    ClientManager* manager = ClientManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->client->SetCloseWaitTime(5);
    view_ = dynamic_cast<LogicView*>(&PanelNamed(kAccountPanelName));
    ASSERT_NE(view_, nullptr);
    if (open) {
      ASSERT_TRUE(main().OpenPanel(kAccountPanelName));
      Frames(1);
    }
  }

  [[nodiscard]] LogicView& view() const { return *view_; }
  [[nodiscard]] static NetClientBase& client() { return *ClientManager::Instance()->client; }
  [[nodiscard]] engine::GameObject& Panel() const { return view_->gameObject(); }
  engine::ui::UiResult Press(const std::string& path) const { return engine::ui::Click(Panel(), path); }
  engine::ui::UiResult Type(const std::string& path, const std::string& text) const {
    return engine::ui::TypeText(Panel(), path, text);
  }
  // Fills the three fields of the login view.
  void Fill(const std::string& account, const std::string& password, const std::string& name = {}) const {
    for (const auto& [path, text] : {std::pair{LogicView::kAccountPath, account},
                                     {LogicView::kPasswordPath, password},
                                     {LogicView::kNamePath, name}}) {
      if (!text.empty()) EXPECT_EQ(Type(path, text), engine::ui::UiResult::Done) << path;
    }
  }
  [[nodiscard]] bool Shown(const std::string& path) const {
    engine::GameObject* go = engine::ui::FindPath(Panel(), path);
    return go != nullptr && go->activeInHierarchy();
  }

  // Runs frames until `done` holds, at most `maxFrames`; returns whether it holds.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = kMaxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Connect() {
    return FramesUntil([] { return ClientManager::Instance()->client->Connected(); });
  }
  // Whether `text` is among the toasts shown since the last ClearToasts.
  [[nodiscard]] static bool Toasted(const std::string& text) { return ToastIndex(text) >= 0; }
  // Its place among them, -1 when not shown.
  [[nodiscard]] static int ToastIndex(const std::string& text) {
    const auto& shown = manager().RecentMessages();
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i].text == text) return static_cast<int>(i);
    return -1;
  }
  static void ClearToasts() { manager().ClearMessages(); }
  // Runs frames until the toast `text` shows.
  bool AwaitToast(const std::string& text) {
    return FramesUntil([&] { return Toasted(text); });
  }

 private:
  LogicView* view_ = nullptr;
};

}  // namespace net::account::testing
