/*
 * Moves players between scenes and keeps two records in step: the scene's own players and the
 * scene noted on the player. A move takes the player out through LeaveCurrentScene, then pairs
 * AddPlayer on the new scene with SetScene on the player; changing one without the other would
 * leave them disagreeing. RemoveScene instead empties a whole scene and settles its members
 * through EnterDefaultOrNone.
 */
#pragma once
// NetServerBase, scenes: creating, switching, leaving and removing scenes. Any thread.
// Included by net_server_base.h only.

namespace net::server {

namespace detail {

// Takes the player out of the scene it is in (when that scene exists) and tells the callback.
template <class Map, class PlayerPtr, class Call>
void LeaveCurrentScene(Map& scenes, const PlayerPtr& player, const Call& exitCurrentSceneCall) {
  // An id that is not in Scenes means there is nothing to leave, and the callback is not called.
  // Otherwise it runs when the player is already out of the old scene but not yet in a new one.
  if (auto current = scenes.Get(player->sceneID())) {
    current->RemovePlayer(player);
    if (exitCurrentSceneCall) exitCurrentSceneCall(current);
  }
}

// Puts the player into `main` (the default scene) or, without one, into no scene.
template <class PlayerPtr, class ScenePtr>
void EnterDefaultOrNone(const PlayerPtr& player, const ScenePtr& main, const std::string& mainName) {
  if (main) {
    main->AddPlayer(player);
    player->SetScene(mainName, main);
  } else {
    // Replaces the old id and pointer, so the player does not go on referring to the scene it
    // left.
    player->SetScene(std::string(), nullptr);
  }
}

}  // namespace detail

template <class P, class S>
typename NetServerBase<P, S>::ScenePtr NetServerBase<P, S>::CreateScene(const PlayerPtr& player,
                                                                        const std::string& sceneID, ScenePtr scene,
                                                                        const ExitSceneCall& exitCurrentSceneCall) {
  // Checked before the player leaves, so a taken id or a null argument leaves it where it is.
  if (!player || !scene || Scenes.Contains(sceneID)) return nullptr;
  detail::LeaveCurrentScene(Scenes, player, exitCurrentSceneCall);
  // Registered before the player enters, so the id the player carries can already be looked up.
  if (!Scenes.TryAdd(sceneID, scene)) return nullptr;
  scene->AddPlayer(player);
  player->SetScene(sceneID, scene);
  return scene;
}

template <class P, class S>
typename NetServerBase<P, S>::ScenePtr NetServerBase<P, S>::SwitchScene(const PlayerPtr& player,
                                                                        const std::string& sceneID,
                                                                        const ExitSceneCall& exitCurrentSceneCall) {
  // The target is looked up before leaving, so an unknown id changes nothing. Switching to the
  // scene the player is already in still runs the full leave and enter, callback included.
  ScenePtr target = player ? Scenes.Get(sceneID) : nullptr;
  if (!target) return nullptr;
  detail::LeaveCurrentScene(Scenes, player, exitCurrentSceneCall);
  target->AddPlayer(player);
  player->SetScene(sceneID, target);
  return target;
}

template <class P, class S>
bool NetServerBase<P, S>::RemoveScenePlayer(const PlayerPtr& player, bool isEntMain,
                                            const ExitSceneCall& exitCurrentSceneCall) {
  // A player whose scene id is not in Scenes has nothing to leave, hence false, and it is not put
  // into the default scene either.
  if (!player || !Scenes.Contains(player->sceneID())) return false;
  detail::LeaveCurrentScene(Scenes, player, exitCurrentSceneCall);
  detail::EnterDefaultOrNone(player, isEntMain ? Scenes.Get(DefaultScene) : nullptr, DefaultScene);
  return true;
}

template <class P, class S>
bool NetServerBase<P, S>::RemoveScene(const std::string& sceneID, bool addToMainScene,
                                      const ExitSceneCall& exitCurrentSceneCall) {
  if (sceneID == DefaultScene) throw ServerError("不允许删除主场景, 当你删除主场景后, 新的客户端将无法进入服务器了!");
  // Taken out of Scenes first, so SwitchScene can no longer send players to it while its members
  // are being moved.
  ScenePtr removed = Scenes.TryRemove(sceneID);
  if (!removed) return false;
  // Here the callback runs once for the whole scene and before TakePlayers, so the members are
  // still in it.
  if (exitCurrentSceneCall) exitCurrentSceneCall(removed);
  ScenePtr main = addToMainScene ? Scenes.Get(DefaultScene) : nullptr;
  // Without addToMainScene, or when no default scene exists, `main` is null and the members end up
  // in no scene.
  for (const PlayerPtr& member : removed->TakePlayers()) detail::EnterDefaultOrNone(member, main, DefaultScene);
  return true;
}

}  // namespace net::server
