#pragma once
// The one instance of a seam (a struct of replaceable functions) and the way back to its
// defaults. Write a seam as `struct BattleBonusLink : LinkSlot<BattleBonusLink> { ... };`.
// Main thread only.

namespace game {

template <class T>
struct LinkSlot {
  [[nodiscard]] static T& Get() {
    static T link;
    return link;
  }
  // Back to the defaults.
  static void Reset() { Get() = T{}; }
};

}  // namespace game
