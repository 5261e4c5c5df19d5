/*
 * Recycles bundles through a process-wide stack: getDefaultBundle takes the one returned last,
 * recovery clears a bundle and pushes it back. The m_inPool flag follows each move, so a bundle is
 * in the pool at most once.
 */
#include "infra/data_bundle.h"

#include <vector>

#include "engine/core/debug.h"

namespace infra {
namespace {

std::vector<std::shared_ptr<DataBundle>>& DefaultBundles() {
  static std::vector<std::shared_ptr<DataBundle>> pool;
  return pool;
}

}  // namespace

std::shared_ptr<DataBundle> DataBundle::getDefaultBundle() {
  auto& pool = DefaultBundles();
  if (pool.empty()) return std::make_shared<DataBundle>();
  auto bundle = std::move(pool.back());
  pool.pop_back();
  bundle->m_inPool = false;
  return bundle;
}

std::size_t DataBundle::PoolCount() { return DefaultBundles().size(); }

void DataBundle::recovery() {
  // Clears before the pool check, so data set on an already pooled bundle is wiped too; anyone
  // still holding the bundle sees it empty.
  clearData();
  if (m_inPool) return;
  // Gives null when no shared_ptr owns this bundle, which the pool could not share.
  auto self = weak_from_this().lock();
  if (!self) return;
  m_inPool = true;
  DefaultBundles().push_back(std::move(self));
}

void DataBundle::LogDuplicateKey(const std::string& /*key*/) { engine::Debug::LogError("重复的key值"); }

void DataBundle::LogMissingKey(const std::string& key) { engine::Debug::Log("没有key值为：" + key + "的相关内容"); }

void DataBundle::LogWrongType(const std::string& key, const char* stored, const char* asked) {
  engine::Debug::LogError("DataBundle key " + key + " holds a value of type " + stored + ", asked as " + asked);
}

}  // namespace infra
