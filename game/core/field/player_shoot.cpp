/*
 * Maps animation event names to effect methods; the first effect asks the field emitter for a shot
 * of a randomly chosen entry.
 */
#include "game/core/field/player_shoot.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/core/field/bullet_creator_config.h"

namespace game {

void PlayerShoot::ActivateEffect1() {
  BulletCreatorConfig* creator = m_bulletCreator.get();
  if (creator == nullptr) return;
  // The index is drawn from the size of m_effects but selects an entry of the creator's
  // bulletDatas, so the two lists must correspond; StepEntry logs and refuses an index outside
  // bulletDatas.
  const int idx = engine::Random::Range(0, static_cast<int>(m_effects.size()) - 1);
  const engine::GameObject* muzzle = m_initPos.get();
  const engine::GameObject* aim = m_rotation.get();
  creator->CreateBulletByIdx(idx, muzzle ? muzzle->transform().position() : transform().position(),
                             aim ? aim->transform().rotation() : transform().rotation());
}

void PlayerShoot::OnAnimationEvent(std::string_view eventName) {
  if (eventName == "ActivateEffect1") ActivateEffect1();
  else if (eventName == "ActivateEffect2") ActivateEffect2();
  else if (eventName == "ActivateEffect3") ActivateEffect3();
  else if (eventName == "ActivateEffect4") ActivateEffect4();
}

}  // namespace game
