/*
 * Tracks a monster's hit points from Awake to its death, when it leaves SpawManager's list and
 * pays out resources and experience.
 */
#include "game/core/field/monster.h"

#include "engine/core/game_object.h"
#include "game/core/field/player_manager.h"
#include "game/core/field/spaw_manager.h"
#include "game/core/hp_ui.h"

namespace game {

void Monster::Awake() {
  m_curHp = m_maxHP;
  // A bar outside this monster's own hierarchy is replaced too, otherwise hits here would move
  // another object's bar.
  if (HPUI* bar = m_bloodHud.get(); bar == nullptr || !bar->transform().IsChildOf(transform()))
    m_bloodHud = GetComponentInChildren<HPUI>(true);
}

float Monster::GetHpRate() const { return m_maxHP > 0.0f ? m_curHp / m_maxHP : 0.0f; }

void Monster::ReceiveHp(float hp) {
  // The object outlives its death until the frame ends, so later hits must not pay again.
  if (m_dead) return;
  m_curHp -= hp;
  if (HPUI* bar = m_bloodHud.get()) bar->SetUIRate(GetHpRate());
  if (m_curHp <= 0.0f) {
    m_dead = true;
    SpawManager::GetInstance().RemoveMaster(gameObject());
    ResManager::GetInstance().AddRes(m_resType, m_money);
    PlayerManager::GetInstance().AddExp(static_cast<float>(m_exp));
    engine::Object::Destroy(&gameObject());
  }
}

}  // namespace game
