/*
 * Drives messages from the manager to their on-screen text: each `ShowMsg` call becomes a text
 * object under the toast node on the next frame, rises, and disappears after a second. Lifetimes
 * are independent, so overlapping messages are told apart by counting the texts at chosen moments.
 */
#include "game/core/field_toasts.h"

#include "field_fixture.h"

namespace game::testing {
namespace {

class FieldToastsTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    engine::GameObject& tip = engine::GameObject::CreateTemplate("tip");
    tip.AddComponent<engine::ui::TextMesh>();
    toasts_ = &engine::GameObject::Create("Toasts").AddComponent<FieldToasts>();
    toasts_->m_tip = &tip;
  }
  // Collects the text objects in visiting order, which the test relies on when it reads the first
  // entry as the oldest toast.
  std::vector<engine::ui::TextMesh*> Shown() const {
    std::vector<engine::ui::TextMesh*> out;
    toasts_->gameObject().VisitSubtree(false, [&](engine::Component& c) {
      if (auto* t = dynamic_cast<engine::ui::TextMesh*>(&c)) out.push_back(t);
      return true;
    });
    return out;
  }
  FieldToasts* toasts_ = nullptr;
};

TEST_F(FieldToastsTest, EachMessageRisesInItsColourAndGoesAfterOneSecond) {
  Frame();
  manager().ShowMsg("挑战失败！", IdleColor::Red());
  manager().ShowMsg("挑战失败！", IdleColor::Red());
  Frame();
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u);  // the same text twice is two toasts
  EXPECT_EQ(shown[0]->text, "挑战失败！");
  EXPECT_EQ(shown[0]->color, engine::ui::Color::Red());
  Seconds(0.5f);
  EXPECT_GT(Shown()[0]->transform().localPosition().y, 100.0f);
  manager().ShowMsg("货币不足！", IdleColor::Red());
  Frame();
  EXPECT_EQ(Shown().size(), 3u);
  // The first two toasts are now about 1.1 s old and gone, while the third is about 0.6 s old and
  // remains.
  Seconds(0.6f);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0]->text, "货币不足！");
  Seconds(0.5f);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace game::testing
