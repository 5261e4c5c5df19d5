/*
 * Builds widget trees from JSON text and looks the widgets up by child path to compare their
 * fields with the settings. BuildLayout returns either a root or an error text, and on a fault it
 * must leave no objects in the world. LoadLayout does the same for a file found under the assets
 * root, a process-wide setting that the last test changes and restores. Each test declares its
 * World first, as the built objects live in it.
 */
#include "engine/ui/ui_layout_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

TEST(UiLayoutFile, BuildsWidgetsWithTheirSettings) {
  World world;
  LayoutBuild b = BuildLayout(R"({
    "name": "root", "canvas": {"sortingOrder": 3},
    "children": [
      {"name": "属性", "rect": {"anchor": [0, 1], "pivot": [0, 1], "pos": [10, -20], "size": [300, 50]},
       "children": [{"name": "攻速", "text": {"text": "攻速:1.50", "size": 30, "color": "#FF0000", "bold": true, "align": "left",
                                            "wrap": false, "fit": true}}]},
      {"name": "cj", "slider": {"min": 100, "max": 2000, "value": 700, "whole": true, "handle": false, "interactable": false}},
      {"name": "list", "scroll": {"spacing": 4, "template": "row"},
       "children": [{"name": "row", "active": false, "button": {}}]},
      {"name": "mask", "image": {"fill": "radial", "fillAmount": 0.25, "shape": "circle"}},
      {"name": "pw", "input": {"password": true, "limit": 8, "text": "abc"}}
    ]})");
  // A null root ends the test here, with the error text shown, before the lookups below
  // dereference it.
  ASSERT_NE(b.root, nullptr) << b.error;
  EXPECT_EQ(b.root->GetComponent<Canvas>()->sortingOrder, 3);
  auto* speed = FindWidget<Text>(*b.root, "属性/攻速");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->text, "攻速:1.50");
  EXPECT_EQ(speed->fontSize, 30);
  EXPECT_EQ(speed->color, Color::Red());
  EXPECT_TRUE(speed->bold);
  EXPECT_EQ(speed->alignment, HAlign::Left);
  EXPECT_TRUE(speed->shrinkToFit);
  auto* rt = FindPath(*b.root, "属性")->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchorMin, (Vec2{0, 1}));
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{10, -20}));
  auto* slider = FindWidget<Slider>(*b.root, "cj");
  EXPECT_FLOAT_EQ(slider->value(), 700.0f);
  EXPECT_FALSE(slider->interactable);
  // Code can still read the slider's value, but a simulated user's change is refused because the
  // JSON sets interactable to false.
  EXPECT_EQ(SetSlider(*b.root, "cj", 5), UiResult::NotInteractable);
  auto* list = FindWidget<ScrollList>(*b.root, "list");
  EXPECT_EQ(list->rowTemplate.get(), FindPath(*b.root, "list/row"));
  // The row starts switched off, yet FindPath still reaches it by its path.
  EXPECT_FALSE(FindPath(*b.root, "list/row")->activeSelf());
  auto* mask = FindWidget<Image>(*b.root, "mask");
  EXPECT_EQ(mask->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(mask->shape, Shape::Circle);
  auto* pw = FindWidget<InputField>(*b.root, "pw");
  EXPECT_EQ(pw->DisplayText(), "***");
  EXPECT_EQ(pw->characterLimit, 8);
}

TEST(UiLayoutFile, FaultsNameTheNodeAndBuildNothing) {
  World world;
  // A layout and a piece of the error it must give. The piece is searched for, so the message may
  // say more around it, such as the node's path.
  struct Case {
    const char* json;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"name": "a", "children": [{"name": "b", "text": {"size": "big"}}]})",
       "node a/b: \"size\" must be a whole number"},
      {R"({"name": "a", "colour": "#fff"})", "node a: unknown key \"colour\""},
      {R"({"name": "a", "image": {"color": "red"}})", "\"color\" must be \"#RRGGBB\""},
      {R"({"name": "a", "children": [{"text": {}}]})", "\"name\" is missing"},
      {R"({"name": "a", "scroll": {"template": "nope"}})", "scroll template \"nope\" is not a child"},
      {R"({"name": "a", "text": {"align": "middle"}})", "\"align\" must be one of left, center, right"},
      {R"([1, 2])", "a node must be an object"},
      {R"({"name": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, since all cases share one world; an equal count afterwards shows
    // that a fault in a child, as in a/b, leaves no parent behind either.
    size_t before = world.objectCount();
    LayoutBuild b = BuildLayout(c.json);
    EXPECT_EQ(b.root, nullptr) << c.json;
    EXPECT_NE(b.error.find(c.fault), std::string::npos) << b.error;
    EXPECT_EQ(world.objectCount(), before) << "partial tree left behind: " << c.json;
  }
}

TEST(UiLayoutFile, LoadsALayoutResource) {
  World world;
  // The assets root outlives this test's World, so it is saved and put back for the tests that
  // follow.
  const std::string previousRoot = Resources::AssetsRoot();
  // The process id keeps test processes that run side by side out of each other's files.
  const auto root = std::filesystem::temp_directory_path() / ("layout_file_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "ui");
  std::ofstream(root / "ui" / "panel.json") << R"({"name": "panel", "children": [
      {"name": "顶栏", "children": [{"name": "关卡", "text": {"text": "第1/4000关"}}]},
      {"name": "面板", "children": [{"name": "挑战", "button": {}}]}]})";
  Resources::SetAssetsRoot(root.string());
  LayoutBuild b = LoadLayout("ui/panel");
  ASSERT_NE(b.root, nullptr) << b.error;
  EXPECT_EQ(FindWidget<Text>(*b.root, "顶栏/关卡")->text, "第1/4000关");
  EXPECT_NE(FindWidget<Button>(*b.root, "面板/挑战"), nullptr);
  // A layout that is not there comes back as an error text with the requested name, not as an
  // exception.
  EXPECT_EQ(LoadLayout("ui/none").error, "layout not found: ui/none");
  Resources::SetAssetsRoot(previousRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::ui
