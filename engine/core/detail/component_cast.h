#pragma once
// The type test behind GetComponent and friends: dynamic_cast<T*>(component), remembered per
// dynamic type. Whether a component's class is a T, and where its T part lies, is the same for
// every object of that class, so after the first object of a class the answer is a table look-up
// instead of a walk of the class hierarchy (which compares type names).

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine::detail {

struct CastEntry {
  const std::type_info* type = nullptr;  // null: free slot
  std::ptrdiff_t offset = 0;             // from the Component to its T part; kNotA when no T
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
inline constexpr std::size_t kCastSlots = 64;  // classes remembered per T; more are cast each time

// A distinct address per type, naming it in caches.
template <class T>
inline constexpr char kTypeKey = 0;

// One table per target type and thread (a World and its objects belong to one thread).
template <class T>
inline thread_local CastEntry castTable[kCastSlots] = {};

// The component as a T, or null; the same answer as dynamic_cast<T*>(c). `c` must not be null.
template <class T>
T* CachedCast(Component* c) {
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    const std::type_info* type = &typeid(*c);
    CastEntry* table = castTable<T>;
    static_assert(kCastSlots == 64, "the hash below picks 6 bits");
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 58;
    for (std::size_t probe = 0; probe < kCastSlots; ++probe, slot = (slot + 1) % kCastSlots) {
      CastEntry& e = table[slot];
      if (e.type == type) {
        if (e.offset == kNotA) return nullptr;
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + e.offset));
      }
      if (!e.type) {
        T* cast = dynamic_cast<T*>(c);
        e.offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c) : kNotA;
        e.type = type;
        return cast;
      }
    }
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine::detail
