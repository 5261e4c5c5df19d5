#pragma once
// Save-file section versions: what the writer stamps, and what the last load read.

#include <cstdint>

namespace game {

struct IdleCommon {
  static constexpr std::int32_t curVersion = 3;
  // 1 until a load; the resource section's loader stores the version it read.
  static inline std::int32_t version = 1;
};

}  // namespace game
