/*
 * Builds a small self-running battle out of components and connects it to a UI loaded from a
 * layout file. Registering the scene stores a builder; when it runs, it creates the field, the
 * bow, twelve walkers with health bars, and then the UI. From there the bow's timer or a tap on
 * the field spawns arrows, each arrow looks for a walker close to it, and a hit shows a number and
 * lowers that walker's bar. Objects that may disappear are held through engine::Ref and checked
 * before most uses.
 */
#include "apps/idle_archer/demo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/field_view.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout_file.h"
#include "engine/ui/ui_system.h"

namespace idle_archer {
namespace {

using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

// Walks a circle around the origin in the x–z plane.
class DemoWalker : public engine::Behaviour<DemoWalker> {
 public:
  float radius = 8.0f;
  float speed = 0.3f;  // radians per second
  float angle = 0.0f;
  float maxHp = 1500.0f;
  float hp = 1500.0f;
  engine::Ref<ui::Slider> bar;
  // Takes a hit; a walker at zero comes back at full health.
  void Hit(int damage) {
    // Damage beyond zero is dropped, not carried into the new life: with 100 left, a hit of 150
    // gives -50, so hp returns to 1500 and the bar jumps to full.
    hp -= float(damage);
    if (hp <= 0.0f) hp = maxHp;
    if (ui::Slider* s = bar.get()) s->SetValue(hp / maxHp);
  }
  void Update() override {
    // Scaled by frame time, so the pace does not depend on the frame rate; at 0.25 radians per
    // second a lap takes about 25 seconds.
    angle += speed * engine::Time::deltaTime();
    transform().SetPosition({std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
  }
};

// Flies straight along its forward; hits the first walker it reaches.
class DemoArrow : public engine::Behaviour<DemoArrow> {
 public:
  float speed = 18.0f;
  // Seconds until the arrow removes itself without a hit; at speed 18 that is a reach of about 27
  // units.
  float life = 1.5f;
  void Update() override;
};

// The number grows from a tenth to full size while it rises, both in 0.35 seconds, and is
// destroyed 0.4 seconds later, so it lasts about 0.75 seconds. The callback holds a Ref because
// the object may be gone before the tween ends.
void ShowDamage(const Vector3& at, int damage, bool critical) {
  GameObject& number = GameObject::Create("damage");
  number.transform().SetPosition({at.x, 0.5f, at.z});
  number.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  auto& mesh = number.AddComponent<ui::TextMesh>();
  mesh.text = std::string(1, '-').append(std::to_string(damage));
  mesh.fontSize = 34;
  mesh.color = critical ? ui::Color::Red() : ui::Color::White();
  mesh.bold = critical;
  engine::Tween::LocalMoveY(number, 2.0f, 0.35f);
  engine::Ref<GameObject> ref(number);
  engine::Tween::Scale(number, Vector3::one(), 0.35f).OnComplete([ref] {
    // Stay readable a moment, then go.
    if (GameObject* g = ref.get()) engine::Object::Destroy(g, 0.4f);
  });
}

// Moves first and then tests the new position, so a hit is judged where the arrow now stands. The
// destroy waits until the visit is over, because the arrow belongs to the world being walked.
void DemoArrow::Update() {
  float dt = engine::Time::deltaTime();
  Vector3 step = transform().forward() * (speed * dt);
  transform().SetPosition(transform().position() + step);
  life -= dt;
  Vector3 p = transform().position();
  bool hit = false;
  engine::World::Current().VisitLoadedComponents(false, [&](engine::Component& c) {
    auto* walker = dynamic_cast<DemoWalker*>(&c);
    if (walker == nullptr) return true;
    Vector3 w = walker->transform().position();
    // Squared distance, so no root is needed: 0.8 means a reach of about 0.89 units.
    if ((w - p).sqrMagnitude() < 0.8f) {
      bool critical = engine::Random::Range(0, 5) == 0;
      // A critical hit triples the roll: 100 becomes 300.
      int damage = engine::Random::Range(80, 160) * (critical ? 3 : 1);
      ShowDamage(w, damage, critical);
      walker->Hit(damage);
      hit = true;
      // Ends the search, so one arrow damages at most one walker even where two overlap.
      return false;
    }
    return true;
  });
  if (hit || life <= 0.0f) engine::Object::Destroy(gameObject());
}

// Fires a volley every `period` seconds at the nearest walker (or towards a tapped point).
class DemoBow : public engine::Behaviour<DemoBow> {
 public:
  float period = 0.8f;
  int arrows = 3;
  float spreadDegrees = 10.0f;
  engine::audio::ClipId shot = 0;

  // The clip id stays 0 when the sound is not found, and FireAt reads 0 as "play nothing". The
  // volley timer starts either way.
  void Start() override {
    // The shot sound is content that may not be there yet; the demo is quiet without it.
    if (engine::Resources::FindPath("audio/shot")) shot = engine::audio::Audio::Device().LoadClip("audio/shot");
    InvokeRepeating([this] { FireAtNearest(); }, 0.3f, period);
  }

  // Compares squared distances from the world origin; the strict comparison keeps the first walker
  // visited among equals. With no walker loaded, the aim stays at the point (0, 0, 1).
  void FireAtNearest() {
    Vector3 best{0, 0, 1};
    float bestD = 1e9f;
    engine::World::Current().VisitLoadedComponents(false, [&](engine::Component& c) {
      if (auto* w = dynamic_cast<DemoWalker*>(&c)) {
        float d = w->transform().position().sqrMagnitude();
        if (d < bestD) {
          bestD = d;
          best = w->transform().position();
        }
      }
      return true;
    });
    FireAt(best);
  }

  // Turns the bow and fires one volley, for both the timer and a tap. Height is ignored, and a
  // target practically on top of the bow is dropped because it gives no direction. With atan2(x,
  // z), yaw 0 looks along +z and a target on +x gives 90 degrees.
  void FireAt(Vector3 target) {
    Vector3 dir = target - transform().position();
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-6f) return;
    float yaw = std::atan2(dir.x, dir.z) * engine::math::kRad2Deg;
    transform().SetEulerAngles({0, yaw, 0});
    for (int i = 0; i < arrows; ++i) {
      // Centres the fan on the aim: 3 arrows at 10 degrees get -10, 0 and 10, while 4 get -15, -5,
      // 5 and 15, with none on the centre line.
      float offset = (float(i) - float(arrows - 1) * 0.5f) * spreadDegrees;
      GameObject& arrow = GameObject::Create("arrow");
      arrow.transform().SetPosition(transform().position());
      arrow.transform().SetEulerAngles({0, yaw + offset, 0});
      arrow.AddComponent<ui::ShapeRenderer>(ui::Shape::Triangle, ui::Color::Bytes(255, 214, 102), ui::Vec2{0.35f, 0.9f})
          .sortingOrder = 2;
      arrow.AddComponent<DemoArrow>();
    }
    if (shot) engine::audio::Audio::Device().Play(shot, 1.0f, false);
  }
};

// Wires the demo UI's widgets.
class DemoUi : public engine::Behaviour<DemoUi> {
 public:
  engine::Ref<DemoBow> bow;
  bool soundOn = true;

  void Start() override {
    GameObject& root = gameObject();
    if (auto* slider = ui::FindWidget<ui::Slider>(root, "面板/滑条")) {
      slider->onValueChanged.AddListener([this](float v) {
        // The volley and the label both drop the fraction, so a slider at 12.7 fires at 12 degrees
        // and reads 12.
        if (DemoBow* b = bow.get()) b->spreadDegrees = std::trunc(v);
        SetText("面板/角度", "箭矢夹角: " + std::to_string(int(v)));
      });
    }
    if (auto* sound = ui::FindWidget<ui::Button>(root, "面板/音效")) {
      sound->onClick.AddListener([this] {
        soundOn = !soundOn;
        engine::audio::Audio::Device().SetMuted(!soundOn);
        // The label names what the next press will do, so it offers to turn the sound off while it
        // is on.
        SetText("面板/音效/Text", soundOn ? "关闭音效" : "打开音效");
      });
      // BuildDemo assigns soundOn after adding this component, so the label matches the setting
      // only if Start runs after that assignment.
      SetText("面板/音效/Text", soundOn ? "关闭音效" : "打开音效");
    }
    if (auto* challenge = ui::FindWidget<ui::Button>(root, "面板/挑战")) {
      challenge->onClick.AddListener([this] {
        ++stage_;
        SetText("顶栏/关卡", "第" + std::to_string(stage_) + "/4000关");
        ShowMsg("挑战成功！", ui::Color::Red());
      });
    }
    if (auto* nick = ui::FindWidget<ui::InputField>(root, "面板/昵称")) {
      nick->onEndEdit.AddListener([this](const std::string& name) {
        if (!name.empty()) ShowMsg("你好，" + name, ui::Color::Bytes(120, 230, 140));
      });
    }
  }

  void Update() override {
    // Kept as a double and cut only for display: at 60 frames a second each frame adds about 0.62,
    // which a whole-number counter would lose.
    gold_ += engine::Time::deltaTime() * 37.0;
    SetText("顶栏/金币", std::to_string(static_cast<long long>(gold_)));
  }

  // A copy of the toast template rises to height 450 over a second, then goes.
  void ShowMsg(const std::string& text, ui::Color colour) {
    GameObject* tpl = ui::FindPath(gameObject(), "Toast");
    if (tpl == nullptr) return;
    GameObject& toast = GameObject::Instantiate(*tpl, &gameObject().transform());
    toast.transform().SetLocalPosition({0, 0, 0});
    if (auto* t = ui::FindWidget<ui::Text>(toast, "Text")) {
      t->text = text;
      t->color = colour;
    }
    // The copy is switched on explicitly, so the template itself can stay hidden in the layout.
    toast.SetActive(true);
    engine::Ref<GameObject> ref(toast);
    engine::Tween::LocalMoveY(toast, 450.0f, 1.0f).OnComplete([ref] { engine::Object::Destroy(ref.get()); });
  }

 private:
  // A path the layout does not have is passed over silently, so a layout may leave out any of
  // these texts.
  void SetText(std::string_view path, std::string text) {
    if (auto* t = ui::FindWidget<ui::Text>(gameObject(), path)) t->text = std::move(text);
  }
  double gold_ = 12580.0;
  int stage_ = 1;
};

// Sorting orders settle what covers what: the ground layers from -10 to -8, then walkers at 1,
// arrows at 2 and the bow at 3.
void BuildDemo(const DemoSettings& settings) {
  // The ground and the monsters' path.
  GameObject& ground = GameObject::Create("ground");
  ground.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, ui::Color::Bytes(27, 35, 51), ui::Vec2{22, 22}).sortingOrder = -10;
  GameObject& path = GameObject::Create("path");
  path.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, ui::Color::Bytes(44, 56, 80), ui::Vec2{17.6f, 17.6f}).sortingOrder = -9;
  GameObject& inner = GameObject::Create("inner");
  // Painted in the ground's colour to cut the path down to a ring. Its edges lie at radius 7.2 and
  // 8.8, so the walkers' radius of 8 runs along the middle.
  inner.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, ui::Color::Bytes(27, 35, 51), ui::Vec2{14.4f, 14.4f}).sortingOrder = -8;

  GameObject& bowObj = GameObject::Create("bow");
  bowObj.AddComponent<ui::ShapeRenderer>(ui::Shape::Triangle, ui::Color::Bytes(120, 200, 255), ui::Vec2{1.4f, 1.8f})
      .sortingOrder = 3;
  auto& bow = bowObj.AddComponent<DemoBow>();

  const ui::Color colours[] = {ui::Color::Bytes(230, 90, 80), ui::Color::Bytes(120, 210, 110), ui::Color::Bytes(200, 120, 230),
                               ui::Color::Bytes(240, 170, 70)};
  for (int i = 0; i < 12; ++i) {
    GameObject& m = GameObject::Create("monster" + std::to_string(i));
    auto& walker = m.AddComponent<DemoWalker>();
    // 0.5236 is about a twelfth of a full turn, so the twelve start 30 degrees apart; the three
    // speeds then let the spacing drift.
    walker.angle = float(i) * 0.5236f;
    walker.radius = 8.0f;
    walker.speed = 0.25f + 0.02f * float(i % 3);
    // Puts the walker on its circle at once, before the frame loop first updates it.
    walker.Update();
    m.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, colours[i % 4], ui::Vec2{1.1f, 1.1f}).sortingOrder = 1;
    // Its health bar, standing above it.
    GameObject& hud = GameObject::Create("hp", &m.transform());
    auto& wc = hud.AddComponent<ui::WorldCanvas>();
    wc.size = {52, 7};
    wc.offset = {0, 26};
    GameObject& barObj = GameObject::Create("Slider", &hud.transform());
    barObj.AddComponent<ui::RectTransform>().StretchToParent();
    auto& bar = barObj.AddComponent<ui::Slider>();
    bar.showHandle = false;
    bar.interactable = false;
    bar.disabledTint = ui::Color::White();  // a bar, not a greyed-out control
    bar.fillColor = ui::Color::Bytes(235, 64, 52);
    bar.backgroundColor = ui::Color::Bytes(10, 12, 18, 200);
    bar.SetValueWithoutNotify(1.0f);
    walker.bar = &bar;
  }

  ui::LayoutBuild built = ui::LoadLayout("ui/demo");
  // Without a layout the field still runs and the bow fires on its timer, but there is no demo UI
  // and the tap handler below is not set.
  if (built.root == nullptr) {
    engine::Debug::LogError("Demo UI not built: " + built.error);
    return;
  }
  auto& demoUi = built.root->AddComponent<DemoUi>();
  demoUi.bow = &bow;
  demoUi.soundOn = settings.sound;

  // The handler is stored in a world service and may outlive the bow, hence a Ref that is checked
  // at each tap.
  engine::Ref<DemoBow> bowRef(bow);
  engine::World::Current().Service<ui::UiSystem>().SetFieldInput([bowRef](const ui::InputEvent& e) {
    if (e.type != ui::InputType::PointerUp) return;
    DemoBow* b = bowRef.get();
    if (b == nullptr) return;
    engine::World& world = engine::World::Current();
    // Camera and canvas size are read at the tap, so a change to either is respected.
    b->FireAt(world.Service<ui::FieldView>().camera.ToWorld(e.position, world.Service<ui::UiSystem>().CanvasSize()));
  });
}

}  // namespace

// At 0.034 units per pixel the 17.6-unit path is about 518 pixels wide, and the 2-unit shift of
// the centre moves the view by about 59 pixels.
ui::FieldCamera DemoCamera() {
  ui::FieldCamera camera;
  camera.unitsPerPixel = 0.034f;
  camera.centre = {0, 0, -2.0f};
  return camera;
}

void RegisterDemoScene(engine::World& world, const DemoSettings& settings) {
  world.MakeCurrent();
  world.Service<ui::FieldView>().camera = DemoCamera();
  // The settings are captured by value because the builder runs when the scene loads, when the
  // caller's object may be gone.
  engine::SceneManager::RegisterScene(kDemoScene, [settings](engine::Scene&) { BuildDemo(settings); });
}

}  // namespace idle_archer
