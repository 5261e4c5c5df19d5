// One headless frame of a battle-sized scene: 200 objects with an Update component and 50
// trigger colliders (25 moving projectiles with bodies, 25 standing monsters).

#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace {

struct Spinner : engine::Behaviour<Spinner> {
  float angle = 0.0f;
  void Update() override {
    // Scaling by the frame time gives 90 degrees per second at any frame rate: a frame of 0.02 s
    // adds 1.8 degrees.
    angle += 90.0f * engine::Time::deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
};

struct HitCounter : engine::Behaviour<HitCounter> {
  int hits = 0;
  void OnTriggerEnter(engine::Collider&) override { ++hits; }
};

// Projectiles bounce between the walls so that overlaps begin and end all the time.
struct Bouncer : engine::Behaviour<Bouncer> {
  void FixedUpdate() override {
    auto* body = GetComponent<engine::Rigidbody>();
    const engine::Vector3 p = transform().position();
    // The velocity is turned round only while it still points outward. A body at x = 20.4 moving
    // at 30 flips to -30. If it is still beyond 20 in the next step it keeps -30, where a test of
    // position alone would flip it back and leave it trembling at the wall.
    if ((p.x > 20 && body->velocity.x > 0) || (p.x < -20 && body->velocity.x < 0)) body->velocity.x = -body->velocity.x;
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  engine::HeadlessLoop loop;
  // A fixed seed gives the same positions and speeds in each run, so results can be compared.
  engine::Random::InitState(1);
  for (int i = 0; i < 200; ++i) {
    engine::GameObject& go = engine::GameObject::Create("obj");
    go.transform().SetPosition({engine::Random::Range(-20.0f, 20.0f), 0, engine::Random::Range(-20.0f, 20.0f)});
    go.AddComponent<Spinner>();
  }
  for (int i = 0; i < 25; ++i) {
    engine::GameObject& m = engine::GameObject::Create("monster");
    m.transform().SetPosition({engine::Random::Range(-20.0f, 20.0f), 0, static_cast<float>(i) - 12.0f});
    m.AddComponent<engine::BoxCollider>().isTrigger = true;
    m.AddComponent<HitCounter>();
    engine::GameObject& a = engine::GameObject::Create("arrow");
    // Arrow i shares z = i - 12 with monster i, and its velocity has no z part, so it flies back
    // and forth along the row where that monster stands.
    a.transform().SetPosition({engine::Random::Range(-20.0f, 20.0f), 0, static_cast<float>(i) - 12.0f});
    a.AddComponent<engine::SphereCollider>().isTrigger = true;
    a.AddComponent<engine::Rigidbody>().velocity = {engine::Random::Range(-30.0f, 30.0f), 0, 0};
    a.AddComponent<Bouncer>();
    a.AddComponent<HitCounter>();
  }
  // Two steps run untimed, so work done once for the new objects stays out of the result.
  loop.Step(2);
  for (auto _ : state) loop.Step(1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
