/*
 * Sends messages through the manager and reads back what the toast layer shows as frames pass,
 * with a panel open at the same time.
 */
#include "game/screens/toast_view.h"

#include <gtest/gtest.h>

#include "game/core/field_toasts.h"
#include "screens_fixture.h"

namespace game::screens {
namespace {

using ToastViewTest = testing::ScreensTest;

// The texts of the toasts on the toast layer now.
std::vector<std::string> Shown(const ToastView& view) {
  std::vector<std::string> texts;
  engine::Transform& root = view.transform();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    engine::GameObject& toast = root.GetChild(i)->gameObject();
    // Inactive toasts stay out of the result, so one that is hidden but still a child counts as
    // gone.
    if (!toast.activeSelf()) continue;
    if (auto* t = toast.GetComponentInChildren<engine::ui::Text>()) texts.push_back(t->text);
  }
  return texts;
}

TEST_F(ToastViewTest, EachNewToastShowsOnceAboveThePanelsAndFadesAfterASecond) {
  LoadGame();
  const ToastView* view = engine::Object::FindObjectOfType<ToastView>();
  ASSERT_NE(view, nullptr);
  const FieldToasts* onField = engine::Object::FindObjectOfType<FieldToasts>(true);
  ASSERT_NE(onField, nullptr);
  EXPECT_FALSE(onField->enabled());  // not shown twice
  Opened("shop");
  manager().ShowMsg("货币不足!", IdleColor::Red());
  manager().ShowMsg("购买成功!", IdleColor::Red());
  Frames(1);
  EXPECT_EQ(Shown(*view), (std::vector<std::string>{"货币不足!", "购买成功!"}));
  // A second frame must not add the same messages again.
  Frames(1);
  EXPECT_EQ(Shown(*view).size(), 2u);
  // Seventy frames of 1/60 s are about 1.17 s, just past the one-second life.
  Frames(70);
  EXPECT_TRUE(Shown(*view).empty());
}

}  // namespace
}  // namespace game::screens
