#include "game/core/game_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/field_view.h"
#include "engine/ui/input_event.h"
#include "engine/ui/ui_system.h"
#include "game/core/bullet_creator_data.h"
#include "game/core/field_toasts.h"
#include "game/core/hp_ui.h"
#include "game/core/idle_bow.h"
#include "game/core/idle_bullet_creator_config.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_monster.h"
#include "game/core/idle_pet_bullet_creator_config.h"
#include "game/core/idle_pet_shoot.h"
#include "game/vocabulary/idle_types.h"
#include "game/core/projectile_mover.h"
#include "infra/audio_manager.h"
#include "infra/rotate.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

constexpr const char* kWallTag = "wall";

GameObject& MakeProjectileTemplate(const ProjectileLayout& p, GameObject& hitEffect) {
  GameObject& go = GameObject::CreateTemplate(p.name);
  go.SetTag(ProjectileMover::kTag);
  go.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, p.colour, p.size).sortingOrder = 2;
  auto& sphere = go.AddComponent<engine::SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = p.radius;
  go.AddComponent<engine::Rigidbody>();
  auto& mover = go.AddComponent<ProjectileMover>();
  mover.speed = p.speed;
  mover.m_indx = p.index;
  mover.hit = &hitEffect;
  return go;
}

engine::Animator& AddClip(GameObject& go, const ShooterLayout& s, const char* eventName) {
  auto& anim = go.AddComponent<engine::Animator>();
  engine::AnimationClip clip;
  clip.name = "attack";
  clip.length = s.clipLength;
  clip.loop = true;
  clip.events.push_back({s.releaseTime, eventName});
  anim.AddClip(std::move(clip));
  return anim;
}

// A shooter's objects: the body `name` (inactive, for the caller to finish and activate) with
// its shape, a "muzzle" child at the layout's offset and an "aim" child rolled a quarter turn.
struct Shooter {
  GameObject& body;
  GameObject& muzzle;
  GameObject& aim;
};

Shooter MakeShooter(const ShooterLayout& s, const char* name, ui::Shape shape) {
  GameObject& body = GameObject::Create(name);
  body.SetActive(false);
  body.transform().SetPosition(s.position);
  body.AddComponent<ui::ShapeRenderer>(shape, s.colour, s.size).sortingOrder = 1;
  GameObject& muzzle = GameObject::Create("muzzle", &body.transform());
  muzzle.transform().SetLocalPosition(s.muzzleOffset);
  GameObject& aim = GameObject::Create("aim", &body.transform());
  aim.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  return {body, muzzle, aim};
}

// Builds the scene's objects from a checked layout, one section at a time, in the order the
// objects are created.
class GameSceneBuilder {
 public:
  explicit GameSceneBuilder(const GameSceneLayout& layout) : m_layout(layout) {}

  void Build() {
    BuildAudio();
    BuildSharedTemplates();
    BuildMonsterTemplates();
    BuildProjectileTemplates();
    BuildGround();
    BuildWalls();
    BuildField();
    BuildBow();
    BuildToasts();
    BuildCamera();
    BuildPet();
  }

 private:
  void BuildAudio() {
    auto& audio = GameObject::Create("AudioManager").AddComponent<infra::AudioManager>();
    audio.mDicAudio = m_layout.sounds;
  }

  // The hit effect and the damage number every monster and projectile share.
  void BuildSharedTemplates() {
    m_hitEffect = &GameObject::CreateTemplate("hit");
    m_hitEffect->AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, m_layout.hitColour, m_layout.hitSize).sortingOrder =
        3;
    m_damageText = &GameObject::CreateTemplate("damageText");
    auto& mesh = m_damageText->AddComponent<ui::TextMesh>();
    mesh.fontSize = m_layout.damageText.fontSize;
    mesh.color = m_layout.damageText.colour;
  }

  void BuildMonsterTemplates() {
    for (const MonsterLayout& m : m_layout.monsters) m_monsterTemplates.emplace_back(MakeMonsterTemplate(m));
  }

  GameObject& MakeMonsterTemplate(const MonsterLayout& m) {
    GameObject& go = GameObject::CreateTemplate(m.name);
    go.SetTag(IdleMonster::kTag);
    go.AddComponent<ui::ShapeRenderer>(m.shape, m.colour, m.size);
    auto& sphere = go.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = m.triggerRadius;
    const PathLayout& p = m_layout.path;
    auto& path = go.AddComponent<infra::Rotate>();
    path.centerPoint = p.centre;
    path.radius = p.radius;
    path.edges = p.edges;
    path.time = p.period;
    path.isClockwise = p.clockwise;
    path.ingoreTimeScale = !p.gameTime;

    GameObject& node = GameObject::Create(IdleMonster::kTextNodeName, &go.transform());
    node.transform().SetLocalPosition(m_layout.damageText.nodeOffset);
    const float nodeScale = m_layout.damageText.nodeScale;
    node.transform().SetLocalScale({nodeScale, nodeScale, nodeScale});
    AddHealthBar(go);

    auto& monster = go.AddComponent<IdleMonster>();
    monster.m_money = m.money;
    monster.textTemplate = m_damageText;
    return go;
  }

  void AddHealthBar(GameObject& monster) {
    const HealthBarLayout& b = m_layout.healthBar;
    GameObject& bar = GameObject::Create("hp", &monster.transform());
    bar.transform().SetLocalPosition(b.offset);
    GameObject& back = GameObject::Create("back", &bar.transform());
    back.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, b.backColour, b.size).sortingOrder = 4;
    GameObject& fill = GameObject::Create(HPUI::kFillName, &bar.transform());
    fill.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, b.colour, b.size).sortingOrder = 5;
    bar.AddComponent<HPUI>();
  }

  // One projectile per arrow kind, in kind order, and the pet's.
  void BuildProjectileTemplates() {
    for (const ProjectileLayout& arrow : m_layout.arrows) {
      BulletCreatorData entry;
      entry.bullet = &MakeProjectileTemplate(arrow, *m_hitEffect);
      m_arrowEntries.push_back(entry);
    }
    m_petEntry.Angle = m_layout.petProjectile.angle;
    m_petEntry.bullet = &MakeProjectileTemplate(m_layout.petProjectile, *m_hitEffect);
  }

  // The floor inside the wall and the monsters' path as a lighter ring.
  void BuildGround() {
    const GroundLayout& ground = m_layout.ground;
    const float radius = m_layout.path.radius;
    GameObject& g = GameObject::Create("Ground");
    g.transform().SetPosition(m_layout.path.centre);
    const struct {
      const char* name;
      float diameter;
      ui::Color colour;
      int order;
    } discs[] = {{"floor", 2.0f * m_layout.walls.radius, ground.floorColour, -3},
                 {"path", 2.0f * radius + ground.pathWidth, ground.pathColour, -2},
                 {"inside", 2.0f * radius - ground.pathWidth, ground.floorColour, -1}};
    for (const auto& d : discs) {
      GameObject& disc = GameObject::Create(d.name, &g.transform());
      auto& shape = disc.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, d.colour, ui::Vec2{d.diameter, d.diameter});
      shape.sortingOrder = d.order;
      shape.isStatic = true;
    }
  }

  // A ring of boxes that stops the arrows that miss, so they do not fly on for their whole
  // five seconds.
  void BuildWalls() {
    const WallsLayout& w = m_layout.walls;
    GameObject& ring = GameObject::Create("Walls");
    for (int i = 0; i < w.count; ++i) {
      const float a = static_cast<float>(i) * 2.0f * engine::math::kPi / static_cast<float>(w.count);
      const Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
      GameObject& seg = GameObject::Create("wall", &ring.transform());
      seg.SetTag(kWallTag);
      seg.transform().SetPosition(m_layout.path.centre + dir * w.radius);
      seg.transform().SetRotation(engine::Quaternion::LookRotation(dir));
      seg.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, w.colour, ui::Vec2{w.length, w.thickness}).isStatic =
          true;
      auto& box = seg.AddComponent<engine::BoxCollider>();
      box.isTrigger = true;
      box.size = {w.length, 2.0f, w.thickness};
    }
  }

  // Spawn points and the stage manager, woken (its template draws) once everything is wired.
  void BuildField() {
    GameObject& field = GameObject::Create("Field");
    field.SetActive(false);
    GameObject& spawn = GameObject::Create("spawn", &field.transform());
    spawn.transform().SetPosition(m_layout.idleSpawnPoint);
    auto& gq = field.AddComponent<IdleGqManager>();
    gq.m_monsterTemplates = m_monsterTemplates;
    gq.m_spawPos = &spawn;
    for (std::size_t i = 0; i < m_layout.challengePoints.size(); ++i) {
      GameObject& p = GameObject::Create("challenge_" + std::to_string(i), &field.transform());
      p.transform().SetPosition(m_layout.challengePoints[i]);
      gq.m_initPos.emplace_back(p);
    }
    field.SetActive(true);
  }

  // Volleys start at the muzzle and take the aim's orientation. The aim is rolled a quarter
  // turn so that the fan's turn about the projectile's own x axis spreads it across the ground.
  void BuildBow() {
    const Shooter parts = MakeShooter(m_layout.bow, "Bow", ui::Shape::Triangle);
    GameObject& bow = parts.body;
    auto& emitter = bow.AddComponent<IdleBulletCreatorConfig>();
    emitter.bulletDatas = m_arrowEntries;
    auto& anim = AddClip(bow, m_layout.bow, IdleManager::kReleaseEvent);
    // The game manager sits on the bow (it receives the release event there) unless one
    // exists already.
    IdleManager* manager = engine::Object::FindObjectOfType<IdleManager>(true);
    if (manager == nullptr) manager = &bow.AddComponent<IdleManager>();
    manager->m_animator = &anim;
    auto& aimer = bow.AddComponent<IdleBow>();
    aimer.m_bulletCreator = &emitter;
    aimer.m_initPos = &parts.muzzle;
    aimer.m_rotation = &parts.aim;
    bow.SetActive(true);
  }

  // Toasts rise over the field from just above the bow.
  void BuildToasts() {
    const ToastLayout& t = m_layout.toast;
    GameObject& tip = GameObject::CreateTemplate("tip");
    tip.AddComponent<ui::TextMesh>().fontSize = t.fontSize;
    GameObject& root = GameObject::Create("Toasts");
    root.transform().SetPosition(t.position);
    root.transform().SetLocalScale({t.scale, t.scale, t.scale});
    root.AddComponent<FieldToasts>().m_tip = &tip;
  }

  // Seen from above, centred on the field; a tap that no widget takes is a manual shot.
  void BuildCamera() {
    engine::World& world = engine::World::Current();
    ui::FieldCamera& camera = world.Service<ui::FieldView>().camera;
    camera.centre = m_layout.camera.centre;
    camera.unitsPerPixel = m_layout.camera.unitsPerPixel;
    camera.heightFactor = m_layout.camera.heightFactor;
    world.Service<ui::UiSystem>().SetFieldInput([](const ui::InputEvent& e) {
      if (e.type != ui::InputType::PointerUp) return;
      if (auto* manager = engine::Object::FindObjectOfType<IdleManager>()) manager->Playe();
    });
  }

  // The pet beside the bow; it shoots only while a pet fights.
  void BuildPet() {
    const Shooter parts = MakeShooter(m_layout.pet, "Pet", ui::Shape::Circle);
    GameObject& pet = parts.body;
    auto& emitter = pet.AddComponent<IdlePetBulletCreatorConfig>();
    emitter.bulletDatas = {m_petEntry};
    AddClip(pet, m_layout.pet, IdlePetShoot::kReleaseEvent);
    auto& shooter = pet.AddComponent<IdlePetShoot>();
    shooter.petCreator = &emitter;
    shooter.m_initPos = &parts.muzzle;
    shooter.m_rotation = &parts.aim;
    shooter.m_arrowIdx = 0;
    pet.SetActive(true);
  }

  const GameSceneLayout& m_layout;
  GameObject* m_hitEffect = nullptr;
  GameObject* m_damageText = nullptr;
  std::vector<engine::Ref<GameObject>> m_monsterTemplates;
  std::vector<BulletCreatorData> m_arrowEntries;
  BulletCreatorData m_petEntry;
};

}  // namespace

void GameScene::Register() {
  engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); });
}

void GameScene::Build() { Build(GameSceneLayout::Load(kLayoutPath)); }

void GameScene::Build(const GameSceneLayout& layout) { GameSceneBuilder(layout).Build(); }

}  // namespace game
