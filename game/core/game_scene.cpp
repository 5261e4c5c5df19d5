#include "game/core/game_scene.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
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

using nlohmann::json;
using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

constexpr const char* kWallTag = "wall";

[[noreturn]] void Fail(const std::string& what) {
  throw SceneLayoutError(std::string(GameScene::kLayoutPath) + ": " + what);
}

const json& Field(const json& obj, const char* key, const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) Fail(where + "." + key + " is missing");
  return obj.at(key);
}

float Number(const json& obj, const char* key, const std::string& where) {
  const json& v = Field(obj, key, where);
  if (!v.is_number()) Fail(where + "." + key + " is not a number");
  return v.get<float>();
}

bool Flag(const json& obj, const char* key, const std::string& where) {
  const json& v = Field(obj, key, where);
  if (!v.is_boolean()) Fail(where + "." + key + " is not true or false");
  return v.get<bool>();
}

std::string Text(const json& obj, const char* key, const std::string& where) {
  const json& v = Field(obj, key, where);
  if (!v.is_string()) Fail(where + "." + key + " is not a text");
  return v.get<std::string>();
}

Vector3 Vec3(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(where + " is not [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

ui::Vec2 Vec2(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(where + " is not [w, h]");
  return {v[0].get<float>(), v[1].get<float>()};
}

ui::Color Colour(const json& obj, const char* key, const std::string& where) {
  const std::string s = Text(obj, key, where);
  if (s.size() != 7 || s[0] != '#') Fail(where + "." + key + " is not #RRGGBB");
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const std::string part = s.substr(1 + 2 * i, 2);
    std::size_t used = 0;
    try {
      rgb[i] = std::stoi(part, &used, 16);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != 2) Fail(where + "." + key + " is not #RRGGBB");
  }
  return ui::Color::Bytes(rgb[0], rgb[1], rgb[2]);
}

ui::Shape ShapeOf(const std::string& name, const std::string& where) {
  if (name == "circle") return ui::Shape::Circle;
  if (name == "rectangle") return ui::Shape::Rectangle;
  if (name == "triangle") return ui::Shape::Triangle;
  if (name == "diamond") return ui::Shape::Diamond;
  Fail(where + ".shape \"" + name + "\" is not circle, rectangle, triangle or diamond");
}

json LoadLayout() {
  const std::optional<std::string> text = engine::Resources::LoadText(GameScene::kLayoutPath);
  if (!text) Fail("not found under " + engine::Resources::AssetsRoot());
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Fail("is not a JSON object");
  return doc;
}

GameObject& MakeProjectileTemplate(const std::string& name, ui::Color colour, ui::Vec2 size, float speed, float radius,
                                   std::int32_t index, GameObject& hitEffect) {
  GameObject& go = GameObject::CreateTemplate(name);
  go.SetTag(ProjectileMover::kTag);
  go.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, colour, size).sortingOrder = 2;
  auto& sphere = go.AddComponent<engine::SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = radius;
  go.AddComponent<engine::Rigidbody>();
  auto& mover = go.AddComponent<ProjectileMover>();
  mover.speed = speed;
  mover.m_indx = index;
  mover.hit = &hitEffect;
  return go;
}

engine::Animator& AddClip(GameObject& go, float length, float release, const char* eventName) {
  auto& anim = go.AddComponent<engine::Animator>();
  engine::AnimationClip clip;
  clip.name = "attack";
  clip.length = length;
  clip.loop = true;
  clip.events.push_back({release, eventName});
  anim.AddClip(std::move(clip));
  return anim;
}

// A shooter's objects from its layout section `key`: the body `name` (inactive, for the
// caller to finish and activate) with its shape, a "muzzle" child at the section's offset and an
// "aim" child rolled a quarter turn.
struct Shooter {
  GameObject& body;
  GameObject& muzzle;
  GameObject& aim;
};

Shooter MakeShooter(const json& section, const std::string& key, const char* name, ui::Shape shape) {
  GameObject& body = GameObject::Create(name);
  body.SetActive(false);
  body.transform().SetPosition(Vec3(Field(section, "position", key), key + ".position"));
  body.AddComponent<ui::ShapeRenderer>(shape, Colour(section, "color", key), Vec2(Field(section, "size", key), key + ".size"))
      .sortingOrder = 1;
  GameObject& muzzle = GameObject::Create("muzzle", &body.transform());
  muzzle.transform().SetLocalPosition(Vec3(Field(section, "muzzle_offset", key), key + ".muzzle_offset"));
  GameObject& aim = GameObject::Create("aim", &body.transform());
  aim.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  return {body, muzzle, aim};
}

}  // namespace

void GameScene::Register() {
  engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); });
}

void GameScene::Build() {
  const json doc = LoadLayout();

  // Audio.
  {
    GameObject& go = GameObject::Create("AudioManager");
    auto& audio = go.AddComponent<infra::AudioManager>();
    const json& sounds = Field(doc, "sounds", "layout");
    if (!sounds.is_array()) Fail("sounds is not a list");
    for (const json& s : sounds) {
      if (!s.is_string()) Fail("sounds holds a non-text entry");
      audio.mDicAudio.push_back(s.get<std::string>());
    }
  }

  // Shared templates: hit effect and damage number.
  const json& hitJson = Field(doc, "hit_effect", "layout");
  GameObject& hitEffect = GameObject::CreateTemplate("hit");
  hitEffect.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, Colour(hitJson, "color", "hit_effect"),
                                            Vec2(Field(hitJson, "size", "hit_effect"), "hit_effect.size"))
      .sortingOrder = 3;

  const json& textJson = Field(doc, "damage_text", "layout");
  GameObject& damageText = GameObject::CreateTemplate("damageText");
  {
    auto& mesh = damageText.AddComponent<ui::TextMesh>();
    mesh.fontSize = static_cast<int>(Number(textJson, "font_size", "damage_text"));
    mesh.color = Colour(textJson, "color", "damage_text");
  }

  // Monster templates.
  const json& pathJson = Field(doc, "path", "layout");
  const Vector3 centre = Vec3(Field(pathJson, "center", "path"), "path.center");
  const float radius = Number(pathJson, "radius", "path");
  const int edges = static_cast<int>(Number(pathJson, "edges", "path"));
  const float period = Number(pathJson, "time", "path");
  if (!(period > 0.0f)) Fail("path.time must be above 0");
  const bool clockwise = Flag(pathJson, "clockwise", "path");
  const bool gameTime = Flag(pathJson, "use_game_time", "path");
  const json& barJson = Field(doc, "health_bar", "layout");
  const ui::Vec2 barSize = Vec2(Field(barJson, "size", "health_bar"), "health_bar.size");

  std::vector<engine::Ref<GameObject>> monsterTemplates;
  const json& monsters = Field(doc, "monsters", "layout");
  if (!monsters.is_array() || monsters.empty()) Fail("monsters must list at least one monster");
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const json& m = monsters[i];
    const std::string where = "monsters[" + std::to_string(i) + "]";
    GameObject& go = GameObject::CreateTemplate(Text(m, "name", where));
    go.SetTag(IdleMonster::kTag);
    go.AddComponent<ui::ShapeRenderer>(ShapeOf(Text(m, "shape", where), where), Colour(m, "color", where),
                                       Vec2(Field(m, "size", where), where + ".size"));
    auto& sphere = go.AddComponent<engine::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = Number(m, "trigger_radius", where);
    auto& path = go.AddComponent<infra::Rotate>();
    path.centerPoint = centre;
    path.radius = radius;
    path.edges = edges;
    path.time = period;
    path.isClockwise = clockwise;
    path.ingoreTimeScale = !gameTime;

    GameObject& node = GameObject::Create(IdleMonster::kTextNodeName, &go.transform());
    node.transform().SetLocalPosition(Vec3(Field(textJson, "node_offset", "damage_text"), "damage_text.node_offset"));
    const float nodeScale = Number(textJson, "node_scale", "damage_text");
    node.transform().SetLocalScale({nodeScale, nodeScale, nodeScale});

    GameObject& bar = GameObject::Create("hp", &go.transform());
    bar.transform().SetLocalPosition(Vec3(Field(barJson, "offset", "health_bar"), "health_bar.offset"));
    GameObject& back = GameObject::Create("back", &bar.transform());
    back.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, Colour(barJson, "back_color", "health_bar"), barSize)
        .sortingOrder = 4;
    GameObject& fill = GameObject::Create(HPUI::kFillName, &bar.transform());
    fill.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, Colour(barJson, "color", "health_bar"), barSize)
        .sortingOrder = 5;
    bar.AddComponent<HPUI>();

    auto& monster = go.AddComponent<IdleMonster>();
    monster.m_money = static_cast<std::int32_t>(Number(m, "money", where));
    monster.textTemplate = &damageText;
    monsterTemplates.emplace_back(go);
  }

  // Projectile templates: one per arrow kind, in kind order, and the pet's.
  const json& projJson = Field(doc, "projectile", "layout");
  const float projSpeed = Number(projJson, "speed", "projectile");
  const float projRadius = Number(projJson, "radius", "projectile");
  const ui::Vec2 projSize = Vec2(Field(projJson, "size", "projectile"), "projectile.size");
  const json& kinds = Field(doc, "projectiles", "layout");
  if (!kinds.is_array() || kinds.size() != static_cast<std::size_t>(IdleConfig::ArrowTypesCount))
    Fail("projectiles must list exactly seven arrow kinds");
  std::vector<BulletCreatorData> arrowEntries;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const std::string where = "projectiles[" + std::to_string(k) + "]";
    BulletCreatorData entry;
    entry.bullet = &MakeProjectileTemplate(Text(kinds[k], "name", where), Colour(kinds[k], "color", where), projSize,
                                           projSpeed, projRadius, static_cast<std::int32_t>(k), hitEffect);
    arrowEntries.push_back(entry);
  }
  const json& petProj = Field(doc, "pet_projectile", "layout");
  const std::string petName = Text(petProj, "name", "pet_projectile");
  if (petName.find(ProjectileMover::kPetName) == std::string::npos) Fail("pet_projectile.name must contain \"petbullet\"");
  BulletCreatorData petEntry;
  petEntry.Angle = Number(petProj, "angle", "pet_projectile");
  petEntry.bullet = &MakeProjectileTemplate(petName, Colour(petProj, "color", "pet_projectile"),
                                            Vec2(Field(petProj, "size", "pet_projectile"), "pet_projectile.size"),
                                            Number(petProj, "speed", "pet_projectile"),
                                            Number(petProj, "radius", "pet_projectile"),
                                            static_cast<std::int32_t>(Number(petProj, "index", "pet_projectile")), hitEffect);

  // The ground: the floor inside the wall and the monsters' path as a lighter ring.
  {
    const json& ground = Field(doc, "ground", "layout");
    const float width = Number(ground, "path_width", "ground");
    const json& walls = Field(doc, "walls", "layout");
    const float floor = 2.0f * Number(walls, "radius", "walls");
    GameObject& g = GameObject::Create("Ground");
    g.transform().SetPosition(centre);
    const struct {
      const char* name;
      float diameter;
      const char* colour;
      int order;
    } discs[] = {{"floor", floor, "floor_color", -3}, {"path", 2.0f * radius + width, "path_color", -2},
                 {"inside", 2.0f * radius - width, "floor_color", -1}};
    for (const auto& d : discs) {
      GameObject& disc = GameObject::Create(d.name, &g.transform());
      auto& shape = disc.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, Colour(ground, d.colour, "ground"),
                                                         ui::Vec2{d.diameter, d.diameter});
      shape.sortingOrder = d.order;
      shape.isStatic = true;
    }
  }

  // The arena wall: a ring of boxes that stops the arrows that miss, so they do not fly on for
  // their whole five seconds.
  {
    const json& walls = Field(doc, "walls", "layout");
    const float wallRadius = Number(walls, "radius", "walls");
    const int count = static_cast<int>(Number(walls, "count", "walls"));
    if (count < 3) Fail("walls.count must be at least 3");
    const float length = Number(walls, "length", "walls");
    const float thickness = Number(walls, "thickness", "walls");
    const ui::Color colour = Colour(walls, "color", "walls");
    GameObject& ring = GameObject::Create("Walls");
    for (int i = 0; i < count; ++i) {
      const float a = static_cast<float>(i) * 2.0f * engine::math::kPi / static_cast<float>(count);
      const Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
      GameObject& seg = GameObject::Create("wall", &ring.transform());
      seg.SetTag(kWallTag);
      seg.transform().SetPosition(centre + dir * wallRadius);
      seg.transform().SetRotation(engine::Quaternion::LookRotation(dir));
      seg.AddComponent<ui::ShapeRenderer>(ui::Shape::Rectangle, colour, ui::Vec2{length, thickness}).isStatic = true;
      auto& box = seg.AddComponent<engine::BoxCollider>();
      box.isTrigger = true;
      box.size = {length, 2.0f, thickness};
    }
  }

  // Spawn points and the stage manager.
  GameObject& field = GameObject::Create("Field");
  field.SetActive(false);  // Awake (the template draws) once everything is wired
  GameObject& spawn = GameObject::Create("spawn", &field.transform());
  spawn.transform().SetPosition(Vec3(Field(doc, "idle_spawn_point", "layout"), "idle_spawn_point"));
  auto& gq = field.AddComponent<IdleGqManager>();
  gq.m_monsterTemplates = monsterTemplates;
  gq.m_spawPos = &spawn;
  const json& points = Field(doc, "challenge_points", "layout");
  if (!points.is_array() || points.size() < 10) Fail("challenge_points must list at least ten points");
  for (std::size_t i = 0; i < points.size(); ++i) {
    GameObject& p = GameObject::Create("challenge_" + std::to_string(i), &field.transform());
    p.transform().SetPosition(Vec3(points[i], "challenge_points[" + std::to_string(i) + "]"));
    gq.m_initPos.emplace_back(p);
  }
  field.SetActive(true);

  // The bow: volleys start at the muzzle and take the aim's orientation. The aim is rolled a
  // quarter turn so that the fan's turn about the projectile's own x axis spreads it across the
  // ground.
  const json& bowJson = Field(doc, "bow", "layout");
  const Shooter bowParts = MakeShooter(bowJson, "bow", "Bow", ui::Shape::Triangle);
  GameObject& bow = bowParts.body;
  auto& emitter = bow.AddComponent<IdleBulletCreatorConfig>();
  emitter.bulletDatas = arrowEntries;
  auto& anim = AddClip(bow, Number(bowJson, "clip_length", "bow"), Number(bowJson, "release_time", "bow"),
                       IdleManager::kReleaseEvent);
  // The game manager sits on the bow (it receives the release event there) unless one exists
  // already.
  IdleManager* manager = engine::Object::FindObjectOfType<IdleManager>(true);
  if (manager == nullptr) manager = &bow.AddComponent<IdleManager>();
  manager->m_animator = &anim;
  auto& aimer = bow.AddComponent<IdleBow>();
  aimer.m_bulletCreator = &emitter;
  aimer.m_initPos = &bowParts.muzzle;
  aimer.m_rotation = &bowParts.aim;
  bow.SetActive(true);

  // Toasts rise over the field from just above the bow.
  {
    const json& toastJson = Field(doc, "toast", "layout");
    GameObject& tip = GameObject::CreateTemplate("tip");
    auto& mesh = tip.AddComponent<ui::TextMesh>();
    mesh.fontSize = static_cast<int>(Number(toastJson, "font_size", "toast"));
    GameObject& root = GameObject::Create("Toasts");
    root.transform().SetPosition(Vec3(Field(toastJson, "position", "toast"), "toast.position"));
    const float scale = Number(toastJson, "scale", "toast");
    root.transform().SetLocalScale({scale, scale, scale});
    root.AddComponent<FieldToasts>().m_tip = &tip;
  }

  // Seen from above, centred on the field; a tap that no widget takes is a manual shot.
  {
    const json& cam = Field(doc, "camera", "layout");
    engine::World& world = engine::World::Current();
    ui::FieldCamera& camera = world.Service<ui::FieldView>().camera;
    camera.centre = Vec3(Field(cam, "centre", "camera"), "camera.centre");
    camera.unitsPerPixel = Number(cam, "units_per_pixel", "camera");
    camera.heightFactor = Number(cam, "height_factor", "camera");
    world.Service<ui::UiSystem>().SetFieldInput([](const ui::InputEvent& e) {
      if (e.type != ui::InputType::PointerUp) return;
      if (auto* manager = engine::Object::FindObjectOfType<IdleManager>()) manager->Playe();
    });
  }

  // The pet beside the bow; it shoots only while a pet fights.
  const json& petJson = Field(doc, "pet", "layout");
  const Shooter petParts = MakeShooter(petJson, "pet", "Pet", ui::Shape::Circle);
  GameObject& pet = petParts.body;
  auto& petEmitter = pet.AddComponent<IdlePetBulletCreatorConfig>();
  petEmitter.bulletDatas = {petEntry};
  AddClip(pet, Number(petJson, "clip_length", "pet"), Number(petJson, "release_time", "pet"), IdlePetShoot::kReleaseEvent);
  auto& shooter = pet.AddComponent<IdlePetShoot>();
  shooter.petCreator = &petEmitter;
  shooter.m_initPos = &petParts.muzzle;
  shooter.m_rotation = &petParts.aim;
  shooter.m_arrowIdx = 0;
  pet.SetActive(true);
}

}  // namespace game
