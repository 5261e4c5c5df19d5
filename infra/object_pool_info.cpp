/*
 * Starts a wait when its object becomes active and hands the object to its named pool at the end.
 */
#include "infra/object_pool_info.h"

#include "infra/object_pool_manager.h"

namespace infra {

void ObjectPoolInfo::OnEnable() {
  // The first activation decides: lifetime 2 and then 5 waits 2 seconds both times.
  if (!m_waitFixed) {
    m_waitFixed = true;
    if (lifetime > 0.0f) m_waitTime = lifetime;
  }
  if (lifetime > 0.0f) StartCoroutine(ReturnAfterLifetime(m_waitTime));
}

engine::Routine ObjectPoolInfo::ReturnAfterLifetime(float delay) {
  if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
  else co_await engine::NextFrame{};
  // Looked up after the wait, because the manager or pool may have gone meanwhile.
  if (ObjectPoolManager* manager = ObjectPoolManager::Instance()) {
    if (BaseObjectPool* pool = Pool(*manager)) pool->Remove(&gameObject());
  }
}

BaseObjectPool* ObjectPoolInfo::Pool(ObjectPoolManager& manager) { return manager.FindPool(poolName, m_pool); }

}  // namespace infra
