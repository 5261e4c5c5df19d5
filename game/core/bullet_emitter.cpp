/*
 * Keeps the run-time state of the entries in bulletDatas and turns one entry into one projectile.
 * Start has to run first: it fills Pools index for index with bulletDatas and seeds the angles
 * that StepEntry later advances. MakeProjectile uses the same index to reach the entry's pool and
 * makes a fresh copy of the template when the pool yields nothing.
 */
#include "game/core/bullet_emitter.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/core/bullet_fan.h"
#include "infra/audio_manager.h"
#include "infra/base_object_pool.h"
#include "infra/object_pool_manager.h"
#include "infra/scene_object_pool.h"

namespace game {

void BulletEmitter::Start() {
  Pools.clear();
  for (BulletCreatorData& entry : bulletDatas) {
    const engine::GameObject* tpl = entry.bullet.get();
    const std::string name = tpl != nullptr ? tpl->name() : std::string();
    // One pool per entry, named after its template; shots take their copies from it.
    if (tpl != nullptr) (void)infra::SceneObjectPool::For(*tpl, kPooledProjectiles);
    // Pushed even for an entry without a template, as an empty name, so that index i means the
    // same entry in Pools and bulletDatas.
    Pools.push_back(name);
    entry.TempShootTime = 0.0f;
    entry.TempRotation = transform().rotation();
    entry.TempSelfRotation = entry.SelfRotation;
  }
}

bool BulletEmitter::StepEntry(std::int32_t idx, engine::Quaternion rotat) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= bulletDatas.size()) {
    engine::Debug::LogError("emitter " + gameObject().name() + ": no entry " + std::to_string(idx));
    return false;
  }
  BulletCreatorData& entry = bulletDatas[static_cast<std::size_t>(idx)];
  entry.TempRotation = rotat;
  entry.TempSelfRotation = BulletFan::StepSelfRotation(entry.TempSelfRotation, entry.AddRotation);
  return true;
}

engine::GameObject* BulletEmitter::MakeProjectile(std::size_t idx, engine::Vector3 pos, engine::Quaternion rot) {
  const engine::GameObject* tpl = idx < bulletDatas.size() ? bulletDatas[idx].bullet.get() : nullptr;
  if (tpl == nullptr) {
    engine::Debug::LogError("emitter " + gameObject().name() + ": entry " + std::to_string(idx) + " has no projectile");
    return nullptr;
  }
  // Counts pooled and fresh projectiles alike; a request without a template has already returned.
  ++m_projectiles;
  infra::ObjectPoolManager* pools = infra::ObjectPoolManager::Instance();
  infra::SceneObjectPool* pool = nullptr;
  if (pools != nullptr && idx < Pools.size()) {
    // The slots grow on first use, which makes m_poolSlots[idx] valid for an index already checked
    // against Pools.
    if (m_poolSlots.size() < Pools.size()) m_poolSlots.resize(Pools.size());
    pool = pools->FindPool(Pools[idx], m_poolSlots[idx]);
  }
  // Pools are looked up by name, and two templates may share one; comparing the template keeps an
  // entry from firing another entry's projectile.
  if (pool != nullptr && pool->Template() == tpl) {
    if (engine::GameObject* go = pool->Get(pos, rot, 0.0f)) return go;
  }
  return &engine::GameObject::Instantiate(*tpl, pos, rot);
}

void BulletEmitter::PlayShot() { infra::AudioManager::GetInstance().playAudio(infra::ClicType::射击); }

}  // namespace game
