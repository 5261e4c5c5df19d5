/*
 * Runs a repeating timer that creates a monster of the current wave kind and passes it to
 * SpawManager, which tracks it from then on. ChangeIdx selects the kind, and -1 halts the timer.
 */
#include "game/core/field/gq_manager.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/field/spaw_manager.h"

namespace game {

void GQManager::Update() {
  if (m_curIdx == -1) return;
  m_timer += engine::Time::deltaTime();
  if (!(m_timer > kSpawnSeconds)) return;
  // Reset before the template check, so a missing template logs once per period instead of every
  // frame.
  m_timer = 0.0f;
  const bool known = m_curIdx >= 0 && static_cast<std::size_t>(m_curIdx) < m_templates.size();
  const engine::GameObject* tpl = known ? m_templates[static_cast<std::size_t>(m_curIdx)].m_gm.get() : nullptr;
  if (tpl == nullptr) {
    engine::Debug::LogError("GQManager: no monster template for wave " + std::to_string(m_curIdx));
    return;
  }
  SpawManager::GetInstance().AddMaster(engine::GameObject::Instantiate(*tpl));
}

void GQManager::ChangeIdx(std::int32_t idx) {
  m_curIdx = idx;
  SpawManager::GetInstance().RemoveChangeMonster();
}

}  // namespace game
