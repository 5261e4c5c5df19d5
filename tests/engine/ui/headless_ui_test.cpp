// The widget tree in the headless backend: a scene's own component wires its widgets at
// Start, and a test presses and types by child path between frames.

#include <gtest/gtest.h>

#include "engine/backend/headless/headless_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/painter.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout_file.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

constexpr const char* kPanel = R"({
  "name": "Canvas", "canvas": {}, "stretch": true,
  "children": [{
    "name": "面板", "stretch": true,
    "children": [
      {"name": "按钮", "rect": {"pos": [0, 100], "size": [200, 80]}, "image": {"color": "#3366FF"}, "button": {},
       "children": [{"name": "Text", "stretch": true, "text": {"text": "登录"}}]},
      {"name": "账号", "rect": {"pos": [0, -100], "size": [400, 60]}, "input": {"placeholder": "账号"}},
      {"name": "密码", "rect": {"pos": [0, -200], "size": [400, 60]}, "input": {"password": true}},
      {"name": "结果", "rect": {"pos": [0, -300], "size": [400, 60]}, "text": {"text": ""}}
    ]
  }]
})";

// Plays the panel's logic: the login button reports what the fields hold.
class LoginPanel : public Behaviour<LoginPanel> {
 public:
  int presses = 0;
  void Start() override {
    GameObject& root = gameObject();
    FindWidget<Button>(root, "面板/按钮")->onClick.AddListener([this] {
      ++presses;
      auto* acc = FindWidget<InputField>(gameObject(), "面板/账号");
      auto* pss = FindWidget<InputField>(gameObject(), "面板/密码");
      FindWidget<Text>(gameObject(), "面板/结果")->text =
          acc->text().empty() || pss->text().empty() ? "账号密码不能为空" : "登录:" + acc->text();
    });
  }
};

TEST(HeadlessUi, PressesAButtonByPathAndTypesIntoFields) {
  HeadlessLoop loop;
  SceneManager::RegisterScene("Login", [](Scene&) {
    LayoutBuild built = BuildLayout(kPanel);
    ASSERT_NE(built.root, nullptr) << built.error;
    built.root->AddComponent<LoginPanel>();
  });
  SceneManager::LoadScene("Login");
  loop.Step(1);
  GameObject* root = GameObject::Find("Canvas");
  ASSERT_NE(root, nullptr);
  LoginPanel* panel = root->GetComponent<LoginPanel>();
  ASSERT_NE(panel, nullptr);

  EXPECT_EQ(Click(*root, "面板/按钮"), UiResult::Done);
  EXPECT_EQ(panel->presses, 1);
  EXPECT_EQ(FindWidget<Text>(*root, "面板/结果")->text, "账号密码不能为空");

  EXPECT_EQ(TypeText(*root, "面板/账号", "玩家一号"), UiResult::Done);
  EXPECT_EQ(TypeText(*root, "面板/密码", "secret"), UiResult::Done);
  loop.Step(1);
  EXPECT_EQ(Click(*root, "面板/按钮"), UiResult::Done);
  EXPECT_EQ(FindWidget<Text>(*root, "面板/结果")->text, "登录:玩家一号");

  // What the headless painter records: the texts as shown, the password masked.
  RecordingPainter painter;
  loop.world().Service<UiSystem>().Draw(painter);
  const std::string shown = painter.AllText();
  EXPECT_NE(shown.find("玩家一号"), std::string::npos);
  EXPECT_NE(shown.find("******"), std::string::npos);
  EXPECT_EQ(shown.find("secret"), std::string::npos);

  // A destroyed button is gone at the end of the frame.
  Object::Destroy(FindPath(*root, "面板/按钮"));
  loop.Step(1);
  EXPECT_EQ(Click(*root, "面板/按钮"), UiResult::NotFound);
  EXPECT_EQ(panel->presses, 2);
}

}  // namespace
}  // namespace engine::ui
