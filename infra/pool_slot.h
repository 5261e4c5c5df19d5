#pragma once
// A remembered lookup of a named pool of the pool manager: the manager answers the next lookup
// of the same name from here, without searching, while it still holds the pools it held then.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace infra {

class ObjectPoolManager;

template <class T>
struct PoolSlot {
  engine::Ref<ObjectPoolManager> manager;
  std::uint64_t generation = 0;  // the manager's pool generation when found
  std::string name;
  T* pool = nullptr;  // null: nothing remembered
};

}  // namespace infra
