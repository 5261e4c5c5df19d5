#pragma once
// The new game of the managers besides the game and stage managers: weapons, wallet, shop,
// pets, runes and achievements back to their first values, in that order. Main thread.

namespace game {

struct NewGame {
  static void ResetManagers();
};

}  // namespace game
