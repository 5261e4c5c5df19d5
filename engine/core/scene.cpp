/*
 * Scene calls act on the current world, which holds the builders by name, the active scene and the
 * pending name. LoadScene only records a request, so the active scene is unchanged when it
 * returns.
 */
#include "engine/core/scene.h"

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  World::Current().builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
  const World& w = World::Current();
  return w.builders_.find(name) != w.builders_.end();
}

bool SceneManager::LoadScene(std::string_view name) {
  World& w = World::Current();
  // Checked before writing, so an unknown name leaves an earlier pending request intact.
  if (w.builders_.find(name) == w.builders_.end()) {
    Debug::LogError("SceneManager: no scene named \"" + std::string(name) + "\" is registered");
    return false;
  }
  w.pendingScene_ = std::string(name);
  return true;
}

Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

std::string SceneManager::PendingScene() { return World::Current().pendingScene_; }

}  // namespace engine
