// Cost of one broadcast (ten listeners, a pooled bundle), one typed trigger and one pool cycle.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "infra/broadcast_center.h"
#include "infra/client_event_manager.h"
#include "infra/object_pool_manager.h"

namespace {

// BroadcastCenter is used through static calls, so its registrations outlive a function; the table
// is cleared on entry and again on exit.
void BM_BroadcastTenListenersWithBundle(benchmark::State& state) {
  infra::BroadcastCenter::clearAllBroadCasts();
  infra::BroadcastCenter::registerBroadcast("RefreshMainUI");
  int calls = 0;
  // The ten callbacks share the owner pointer &calls and differ only in the second argument, "0"
  // to "9".
  for (int i = 0; i < 10; ++i)
    infra::BroadcastCenter::addListener(
        "RefreshMainUI",
        infra::BroadcastCallback::Of(&calls, std::to_string(i), [&calls](const std::string&, infra::DataBundle* b) {
          // A null bundle adds 0. With "money" at 1, a broadcast that reaches all ten listeners
          // raises calls by 10.
          calls += b ? b->getValue<int>("money", 0) : 0;
        }));
  for (auto _ : state) {
    // Fetching and filling the bundle is inside the loop, so both count in the measured time.
    auto bundle = infra::DataBundle::getDefaultBundle();
    bundle->setValue("money", 1);
    infra::BroadcastCenter::BoradCast("RefreshMainUI", bundle);
  }
  benchmark::DoNotOptimize(calls);
  // The listeners hold a reference to the local calls, so they must be gone before it goes out of
  // scope.
  infra::BroadcastCenter::clearAllBroadCasts();
}
BENCHMARK(BM_BroadcastTenListenersWithBundle);

void BM_TypedTriggerTenListeners(benchmark::State& state) {
  infra::ClienEventManager manager;
  long sum = 0;
  for (int i = 0; i < 10; ++i)
    manager.AddEventListener(infra::EventID::Network,
                             infra::EventCallback<int>::Of(&sum, std::to_string(i), [&sum](int v) { sum += v; }));
  for (auto _ : state) manager.TriggerEvent(infra::EventID::Network, 1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TypedTriggerTenListeners);

void BM_PoolGetAndRemove(benchmark::State& state) {
  engine::World world;
  auto& projectile = engine::GameObject::CreateTemplate("projectile");
  infra::ObjectPoolManager* manager = infra::ObjectPoolManager::Instance();
  manager->CreatObjectPool<infra::BaseObjectPool>("arrows")->SetTemplate(&projectile);
  for (auto _ : state) {
    // The object goes back within the same iteration, so the loop holds one at a time.
    engine::GameObject* obj = manager->GetObject("arrows", {}, 0.0f);
    manager->RemoveObject("arrows", obj);
  }
}
BENCHMARK(BM_PoolGetAndRemove);

}  // namespace
