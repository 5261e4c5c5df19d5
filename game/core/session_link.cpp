/*
 * Forwards each call to its plugged-in function, or gives a fixed fallback when the slot is empty,
 * so callers need not test the std::function, which would throw if called empty.
 */
#include "game/core/session_link.h"

#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"

namespace game {

bool SessionLink::Save(IdleManager& manager) const { return save ? save(manager) : false; }
// With no writer plugged in nothing can be pending, so waiting counts as a success.
bool SessionLink::FinishWrites(IdleManager& manager) const { return finishWrites ? finishWrites(manager) : true; }

void SessionLink::Load(IdleManager& manager) const {
  if (load) {
    load(manager);
  } else {
    manager.Init();
  }
}

std::optional<std::vector<std::uint8_t>> SessionLink::ReadAll(const std::string& path) const {
  return readAll ? readAll(path) : std::nullopt;
}

bool SessionLink::Apply(IdleManager& manager, const std::vector<std::uint8_t>& bytes) const {
  return apply ? apply(manager, bytes) : false;
}

void SessionLink::NewGame() const {
  if (newGame) {
    newGame();
  } else {
    IdleResManager::GetInstance().Init();
  }
}

}  // namespace game
