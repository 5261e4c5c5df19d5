#include "game/core/idle_bow.h"

#include "field_fixture.h"
#include "game/core/idle_gq_manager.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

class IdleBowTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    AllowUnscripted();
    GameObject& field = GameObject::Create("Field");
    field.SetActive(false);  // no spawning: the test places the monsters
    gq_ = &field.AddComponent<IdleGqManager>();
    field.SetActive(true);
    bow_ = &GameObject::Create("bow").AddComponent<IdleBow>();
  }
  GameObject& Monster(Vector3 at) {
    GameObject& m = GameObject::Create("monster");
    m.transform().SetPosition(at);
    gq_->m_Monsters.emplace_back(&m);
    return m;
  }
  [[nodiscard]] Vector3 Forward() const { return bow_->transform().forward(); }

  IdleGqManager* gq_ = nullptr;
  IdleBow* bow_ = nullptr;
};

TEST_F(IdleBowTest, KeepsItsAimOneFrameAfterTheTargetDiesThenFacesALivingMonster) {
  gq_->m_Monsters.clear();
  GameObject& first = Monster(Vector3(10, 0, 0));
  bow_->Update();  // picks the target; the turn waits a frame
  EXPECT_EQ(bow_->m_target.get(), &first);
  bow_->Update();
  EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);

  GameObject& second = Monster(Vector3(0, 0, 10));
  GameObject::DestroyImmediate(first);
  bow_->Update();  // the target is gone: a new one is picked, the aim stays
  EXPECT_EQ(bow_->m_target.get(), &second);
  EXPECT_NEAR(Forward().x, 1.0f, 1e-4f);
  bow_->Update();
  EXPECT_NEAR(Forward().z, 1.0f, 1e-4f);

  GameObject::DestroyImmediate(second);
  bow_->Update();  // no monsters: the aim stays
  bow_->Update();
  EXPECT_EQ(bow_->m_target.get(), nullptr);
  EXPECT_NEAR(Forward().z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
