#pragma once
// The screen tests of one panel: the game loaded (a new game), the panel opened through the
// main screen as its menu button does, and its widgets reached by child path.

#include <functional>
#include <string>

#include "engine/ui/test_input.h"
#include "screens_fixture.h"

namespace game::screens::testing {

template <class View>
class PanelTest : public ScreensTest {
 protected:
  // Loads the game, runs `prepare` (state the opening should find), opens panel `name` and runs
  // a frame.
  void Open(const std::string& name, const std::function<void()>& prepare = {}) {
    LoadGame();
    if (prepare) prepare();
    view_ = dynamic_cast<View*>(&PanelNamed(name));
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(main().OpenPanel(name));
    Frames(1);
  }
  [[nodiscard]] View& view() const { return *view_; }
  [[nodiscard]] engine::GameObject& Panel() const { return view_->gameObject(); }
  [[nodiscard]] std::string Text(const std::string& path) const { return TextAt(Panel(), path); }
  // Presses the button (or flips the toggle) at `path` as a player would.
  engine::ui::UiResult Press(const std::string& path) const { return engine::ui::Click(Panel(), path); }
  [[nodiscard]] bool Shown(const std::string& path) const {
    engine::GameObject* go = engine::ui::FindPath(Panel(), path);
    return go != nullptr && go->activeInHierarchy();
  }

 private:
  View* view_ = nullptr;
};

}  // namespace game::screens::testing
