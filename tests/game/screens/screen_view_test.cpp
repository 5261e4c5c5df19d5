/*
 * Builds a tiny layout from JSON and drives it through the view's path helpers, first with paths
 * that resolve and then with ones that do not. Failed lookups return false and leave an error in
 * the log instead of crashing.
 */
#include "game/screens/screen_view.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout_file.h"

namespace game::screens {
namespace {

// Makes the view a concrete component, so that it can be added to the layout's root, where its
// paths start.
class Probe : public engine::Behaviour<Probe, ScreenView> {};

TEST(ScreenView, FindsWidgetsByPathAndLogsAMissingOneOnce) {
  engine::World world;
  engine::LogCapture log;
  engine::ui::LayoutBuild b = engine::ui::BuildLayout(R"({"name": "root", "children": [
    {"name": "栏", "children": [{"name": "按钮", "button": {}, "children": [{"name": "Text", "text": {"text": "旧"}}]}]}]})");
  ASSERT_NE(b.root, nullptr) << b.error;
  Probe& view = b.root->AddComponent<Probe>();
  int presses = 0;
  EXPECT_TRUE(view.Bind("栏/按钮", [&] { ++presses; }));
  EXPECT_TRUE(view.SetText("栏/按钮/Text", "新"));
  ASSERT_TRUE(engine::ui::FindWidget<engine::ui::Button>(*b.root, "栏/按钮")->Press());
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(engine::ui::FindWidget<engine::ui::Text>(*b.root, "栏/按钮/Text")->text, "新");

  EXPECT_FALSE(view.SetText("栏/缺", "x"));
  EXPECT_FALSE(view.SetText("栏/缺", "x"));
  EXPECT_FALSE(view.Bind("栏", [] {}));  // an object without a button
  view.SetShown("栏/缺", false);
  // Three calls above use the same absent path, two of SetText and one of SetShown, yet a single
  // line may name it.
  int missing = 0;
  for (const auto& line : log.Lines()) missing += line.text.find("栏/缺") != std::string::npos;
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no widget at \"栏\""));
}

}  // namespace
}  // namespace game::screens
