/*
 * Rewrites the eight labels from PlayerManager on every frame, so a changed figure appears without
 * any event.
 */
#include "game/screens/player_ins_ui.h"

#include "game/core/field/player_manager.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

void PlayerInsUI::Update() {
  const PlayerManager& player = PlayerManager::GetInstance();
  // The level arrives as finished text and is joined as it is; the other figures go through
  // FormatNumber.
  SetText(kLvPath, "等级:" + player.GetLevStr());
  SetText(kAtkPath, "攻击:" + FormatNumber(player.GetAtkStr()));
  SetText(kAtkSpeedPath, "攻速:" + FormatNumber(player.m_atkSpeed));
  SetText(kBjPath, "暴击率:" + FormatNumber(player.m_bjRate));
  SetText(kBjImproPath, "暴击伤害:" + FormatNumber(player.m_bjImpro));
  SetText(kHuoAtkPath, "火系伤害:" + FormatNumber(player.m_huoAtk));
  SetText(kLeiAtkPath, "雷系伤害:" + FormatNumber(player.m_leiAtk));
  SetText(kShuiAtkPath, "水系伤害:" + FormatNumber(player.m_shuiAtk));
}

}  // namespace game::screens
