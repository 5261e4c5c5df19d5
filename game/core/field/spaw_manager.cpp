/*
 * Spawns monsters on a timer and holds the list of those in play, which other managers add to and
 * dying monsters remove themselves from. The list holds references that can turn null once an
 * object is gone, so readers check each one before use.
 */
#include "game/core/field/spaw_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void SpawManager::Update() {
  m_timer += engine::Time::deltaTime();
  if (!(m_timer > kSpawnSeconds)) return;
  // Only the first template is spawned; an empty list or a null reference skips the spawn, yet the
  // timer still restarts below.
  const engine::GameObject* tpl = m_spawn.empty() ? nullptr : m_spawn.front().get();
  if (tpl != nullptr) {
    const engine::GameObject* at = m_createPos.get();
    engine::GameObject& go =
        at ? engine::GameObject::Instantiate(*tpl, at->transform().position(), tpl->transform().rotation())
           : engine::GameObject::Instantiate(*tpl);
    AddMaster(go);
  }
  m_timer = 0.0f;
}

void SpawManager::AddMaster(engine::GameObject& go) { m_master.emplace_back(go); }

void SpawManager::RemoveMaster(const engine::GameObject& go) {
  const auto it = std::find_if(m_master.begin(), m_master.end(),
                               [&](const engine::Ref<engine::GameObject>& m) { return m.get() == &go; });
  // An object that is not listed is ignored, so removing it twice does no harm.
  if (it != m_master.end()) m_master.erase(it);
}

engine::GameObject* SpawManager::GetTarByPlaye() const {
  std::vector<engine::GameObject*> living;
  for (const auto& m : m_master)
    if (engine::GameObject* go = m.get()) living.push_back(go);
  if (living.empty()) return nullptr;
  // The upper bound of the integer range is exclusive, so three living monsters give index 0, 1 or
  // 2.
  return living[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(living.size())))];
}

void SpawManager::RemoveChangeMonster() {
  // Walking backwards means an erase shifts only elements already visited. The decrement sits in
  // the condition because an unsigned index cannot go below zero.
  for (std::size_t i = m_master.size(); i-- > 0;) {
    engine::GameObject* go = m_master[i].get();
    if (go != nullptr && go->CompareTag(kChangeTag)) {
      engine::Object::Destroy(go);
      m_master.erase(m_master.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

std::vector<engine::GameObject*> SpawManager::GetTargetByRange(float /*dis*/) const { return {}; }

}  // namespace game
