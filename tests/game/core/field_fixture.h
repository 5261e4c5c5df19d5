#pragma once
// Set-up shared by the battle-field tests: the battle test fixture (with its world) plus monster and
// damage-number templates, and small helpers to run frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/field_view.h"
#include "game/core/battle_pet_link.h"
#include "game/core/hp_ui.h"
#include "game/core/idle_monster.h"
#include "game/core/projectile_mover.h"
#include "infra/rotate.h"

namespace game::testing {

class FieldTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BattlePetLink::Reset();
    number_ = &engine::GameObject::CreateTemplate("damageText");
    number_->AddComponent<engine::ui::TextMesh>();
  }
  void TearDown() override {
    BattlePetLink::Reset();
    BattleTest::TearDown();
  }

  // A monster template: tag "monster", a trigger sphere, a path and (optionally) a health bar.
  engine::GameObject& MonsterTemplate(bool withBar = true, const std::string& name = "slime") {
    engine::GameObject& go = engine::GameObject::CreateTemplate(name);
    go.SetTag(IdleMonster::kTag);
    auto& sphere = go.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 1.0f;
    auto& path = go.AddComponent<infra::Rotate>();
    path.radius = 8.0f;
    path.time = 40.0f;
    engine::GameObject::Create(IdleMonster::kTextNodeName, &go.transform());
    if (withBar) {
      engine::GameObject& bar = engine::GameObject::Create("hp", &go.transform());
      engine::GameObject::Create(HPUI::kFillName, &bar.transform());
      bar.AddComponent<HPUI>();
    }
    auto& monster = go.AddComponent<IdleMonster>();
    monster.textTemplate = number_;
    return go;
  }

  // A projectile template: the projectile tag, a trigger sphere of radius 0.3, a rigidbody and a
  // mover at `speed`.
  static ProjectileMover& ProjectileTemplate(const std::string& name, float speed) {
    engine::GameObject& t = engine::GameObject::CreateTemplate(name);
    t.SetTag(ProjectileMover::kTag);
    auto& s = t.AddComponent<engine::SphereCollider>();
    s.isTrigger = true;
    s.radius = 0.3f;
    t.AddComponent<engine::Rigidbody>();
    auto& mover = t.AddComponent<ProjectileMover>();
    mover.speed = speed;
    return mover;
  }

  // A live monster with `hp` hit points and `money` gold, started (its first frame has run).
  IdleMonster& LiveMonster(float hp, std::int32_t money = 1, bool withBar = true) {
    engine::GameObject& go = engine::GameObject::Instantiate(MonsterTemplate(withBar));
    auto* m = go.GetComponent<IdleMonster>();
    m->m_maxHP = hp;
    m->m_money = money;
    Frame(0.0f);
    return *m;
  }

  static void Frame(float dt = 1.0f / 60.0f) { engine::World::Current().Tick(dt); }
  static void Seconds(float s, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < s; t += dt) engine::World::Current().Tick(dt);
  }

  // The damage numbers currently shown under a monster.
  static std::vector<engine::ui::TextMesh*> Numbers(const IdleMonster& m) {
    std::vector<engine::ui::TextMesh*> out;
    m.gameObject().VisitSubtree(false, [&](engine::Component& c) {
      if (auto* t = dynamic_cast<engine::ui::TextMesh*>(&c)) out.push_back(t);
      return true;
    });
    return out;
  }

  // Arrow 0 unlocked at level 1 with ten slots of one kind (slot 0 is the only open one).
  static void PrepareArrow0(insType type = insType::Bj, std::int32_t value = 1) {
    IdleArrowData& a = manager().GetArrowByIdx(0);
    a.IsUnlock = true;
    a.Lev = 1;
    a.m_buff = Slots(type, value);
  }

  engine::GameObject* number_ = nullptr;
};

}  // namespace game::testing
