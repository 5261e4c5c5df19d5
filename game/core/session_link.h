#pragma once
// What the game manager needs from the session layer above it: writing, reading and applying
// the save file, and the new-game defaults of the other managers. Each is a replaceable
// function that the session layer plugs in; the defaults keep no file (a load starts a new
// game) and reset only the wallet. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/link_slot.h"

namespace game {

class IdleManager;

struct SessionLink : LinkSlot<SessionLink> {
  // Writes the save (or hands it to a writer thread); false when it could not be written.
  std::function<bool(IdleManager&)> save;
  // Waits for saves handed to a writer thread; false when the latest one failed.
  std::function<bool(IdleManager&)> finishWrites;
  // Loads the save, or starts a new game.
  std::function<void(IdleManager&)> load;
  // The whole save file at a path; absent when there is none.
  std::function<std::optional<std::vector<std::uint8_t>>(const std::string&)> readAll;
  // Applies a whole save without the time away; false, with nothing changed, when invalid.
  std::function<bool(IdleManager&, const std::vector<std::uint8_t>&)> apply;
  // New-game defaults of the managers besides the game and stage managers.
  std::function<void()> newGame;

  bool Save(IdleManager& manager) const;
  bool FinishWrites(IdleManager& manager) const;
  void Load(IdleManager& manager) const;
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path) const;
  bool Apply(IdleManager& manager, const std::vector<std::uint8_t>& bytes) const;
  void NewGame() const;
};

}  // namespace game
