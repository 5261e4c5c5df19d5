/*
 * Turns clicks on the rune tab into operations on IdleFwManager's runes, paid from
 * IdleResManager's wallet. A click fills one of two selections, an inventory position or a socket,
 * and empties the other; the next operation reads the one it needs. Drawing, socketing,
 * unsocketing and breaking down clear both afterwards, since a position may then mean another
 * rune. UpFw keeps them, which allows repeated upgrades of one rune.
 */
#include "game/progression/arrow_fw_rules.h"

#include "engine/core/debug.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/grant_gate.h"
#include "game/progression/idle_fw_manager.h"

namespace game {
namespace {

void Toast(const char* text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

const IdleArrowData* Arrow(std::int32_t id) {
  // An id outside the table, such as the initial -1, gives null, and both callers refuse it like a
  // low level.
  if (id < 0 || id >= IdleConfig::ArrowTypesCount) return nullptr;
  return &IdleManager::GetInstance().GetArrowByIdx(id);
}

}  // namespace

bool ArrowFwRules::CanOpenFwTab(std::int32_t arrowId) {
  const IdleArrowData* arrow = Arrow(arrowId);
  if (arrow == nullptr || arrow->Lev < kFwTabLevel) {
    Toast(kFwTabLocked);
    return false;
  }
  return true;
}

bool ArrowFwRules::OnSelectArrowFw(std::int32_t id) {
  const IdleArrowData* arrow = Arrow(id);
  if (arrow == nullptr || !arrow->IsUnlock || arrow->Lev < kFwTabLevel) {
    Toast(kArrowLocked);
    return false;
  }
  engine::Debug::Log("选择箭矢" + std::to_string(id));
  m_fwArrowId = id;
  ClearSelections();
  return true;
}

void ArrowFwRules::ClickUnEquipFw(std::int32_t id) {
  m_unEquipfwId = id;
  m_equipFwId = -1;
}

void ArrowFwRules::ClickEquipFw(std::int32_t arroIdx) {
  m_equipFwId = arroIdx;
  m_unEquipfwId = -1;
}

bool ArrowFwRules::Draw(std::int32_t price, int count) {
  IdleResManager& wallet = IdleResManager::GetInstance();
  if (!wallet.HasEncough(IdleResType::Diamon, price)) {
    Toast(kNoDiamonds);
    return false;
  }
  IdleFwManager& runes = IdleFwManager::GetInstance();
  // Tested before the payment, so a catalogue lacking a quality costs no diamonds.
  if (!runes.HasEveryQuality()) {
    engine::Debug::LogError(IdleFwManager::kNoDesign);
    return false;
  }
  wallet.SpendCostItem(IdleResType::Diamon, price);
  for (int i = 0; i < count; ++i) runes.GetOne();
  ClearSelections();
  Toast(kDrawn);
  return true;
}

bool ArrowFwRules::OnChouKaOne() { return Draw(kDrawOnePrice, 1); }

bool ArrowFwRules::OnChouKaTen() { return Draw(kDrawTenPrice, 10); }

bool ArrowFwRules::EquipFw() {
  if (m_unEquipfwId == -1) return false;
  const bool equipped = IdleFwManager::GetInstance().EquipFw(m_fwArrowId, m_unEquipfwId);
  // Cleared even when the manager refuses, so the rune must be selected again before a retry.
  ClearSelections();
  return equipped;
}

void ArrowFwRules::UnEquipFw() {
  if (m_equipFwId == -1) return;
  IdleFwManager::GetInstance().UnEquipFw(m_fwArrowId, m_equipFwId);
  ClearSelections();
}

std::int32_t ArrowFwRules::SelectedRune() const {
  const IdleFwManager& runes = IdleFwManager::GetInstance();
  if (m_unEquipfwId != -1) {
    // The list may have shrunk since the click, so the position is checked against the current
    // size.
    if (m_unEquipfwId < 0 || static_cast<std::size_t>(m_unEquipfwId) >= runes.GetAllFwData().size()) return -1;
    return m_unEquipfwId;
  }
  // The socket is translated to its rune's position in the full list, because UpFw indexes that
  // list.
  if (m_equipFwId != -1) return runes.FindIdxBySocket(m_fwArrowId, m_equipFwId);
  return -1;
}

bool ArrowFwRules::UpFw() {
  const std::int32_t idx = SelectedRune();
  if (idx < 0) return false;
  IdleFwData& fw = IdleFwManager::GetInstance().GetAllFwData()[static_cast<std::size_t>(idx)];
  if (fw.m_lv >= IdleFwData::kMaxLv) {
    Toast(kMaxLevel);
    return false;
  }
  IdleResManager& wallet = IdleResManager::GetInstance();
  // Priced from the level before the raise: going from 3 to 4 costs 30.
  const std::int32_t cost = UpFwCost(fw.m_lv);
  if (!wallet.HasEncough(IdleResType::KH, cost)) {
    Toast(kNoKaHun);
    return false;
  }
  wallet.SpendCostItem(IdleResType::KH, cost);
  fw.UpLv();
  return true;
}

bool ArrowFwRules::OnFenJie() {
  if (m_unEquipfwId == -1) return false;
  IdleFwManager& runes = IdleFwManager::GetInstance();
  if (m_unEquipfwId < 0 || static_cast<std::size_t>(m_unEquipfwId) >= runes.GetAllFwData().size()) return false;
  const IdleFwData& fw = runes.GetAllFwData()[static_cast<std::size_t>(m_unEquipfwId)];
  // Socketed runes share the list with loose ones, so a valid position alone does not mean the
  // rune is free.
  if (fw.IsEquipped()) return false;
  // Must precede the payout and the removal; otherwise a refused grant would still destroy the
  // rune.
  if (!WalletAcceptsGrants(IdleResType::KH)) return false;
  // fw refers into the list, so its quality is read before RemoveByIdx takes the entry out.
  IdleResManager::GetInstance().AddCostItem(IdleResType::KH, static_cast<std::int32_t>(fw.GetQuality()));
  runes.RemoveByIdx(m_unEquipfwId);
  ClearSelections();
  return true;
}

void ArrowFwRules::OnFenJieByType(FwQuality type) {
  IdleFwManager::GetInstance().FenJieByType(type);
  ClearSelections();
}

}  // namespace game
