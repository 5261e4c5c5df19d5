/*
 * Holds the player's arrows and stage and drives the frame: autosave, bow speed, click delay and
 * arrow cool-downs. Clicks reach ExcuteAtk, which advances the skill counter and calls the volley
 * action that the bow has set. Level-ups and rerolls go through FindArrow, so a bad index is
 * ignored, and prices come from the spend table and are paid from IdleResManager's wallet. Saving,
 * loading and applying server data are handed to SessionLink, which works on this object.
 */
#include "game/core/idle_manager.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "game/core/arrow_catalogue.h"
#include "game/core/battle_bonus_link.h"
#include "game/core/battle_cj_link.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_condition_manager.h"
#include "game/core/idle_gq_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/core/session_link.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/arrow_spend_lookup.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"

namespace game {

IdleManager::IdleManager() : m_arrowData(IdleConfig::ArrowTypesCount) {
  // Each arrow's type equals its index, which lets UpSkill and IsCanLvUp pass m_type as the arrow
  // id for a price.
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) m_arrowData[i].m_type = static_cast<ArrowType>(i);
}

void IdleManager::Update() { FrameStep(engine::Time::deltaTime()); }

void IdleManager::OnAnimationEvent(std::string_view eventName) {
  if (eventName == kReleaseEvent) ActivateEffect1();
}

void IdleManager::Create() {
  path = engine::Resources::PersistentDataPath() + kSaveFileName;
  infra::BroadcastCenter::registerBroadcast(infra::IdleEvent::RefreshMoney);
  infra::BroadcastCenter::registerBroadcast(infra::IdleEvent::RefreshPet);
  ArrowCatalogue::ApplyTo(m_arrowData);
  SetBowSpeed(kStartBowSpeed);
  LoadData();
  // Set after LoadData, so the fan setting starts at 10 whatever the load did.
  m_arrowRotate = 10.0f;
}

void IdleManager::Init() {
  m_GqId = 1;
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    IdleArrowData& arrow = m_arrowData[i];
    // Arrow 0 alone starts unlocked, so a new game's volley has a single projectile.
    arrow.IsUnlock = i == 0;
    arrow.Lev = 1;
    arrow.m_qhLv = 1;
    // Cleared before the slots are added; otherwise a second Init would leave twenty of them.
    arrow.m_buff.clear();
    for (int s = 0; s < IdleArrowData::kBuffCount; ++s) {
      Buff buff;
      buff.Reset();
      arrow.m_buff.push_back(buff);
    }
  }
  SessionLink::Get().NewGame();
  // The stage manager's new-game fields; one made later starts with them anyway.
  if (auto* stages = engine::Object::FindObjectOfType<IdleGqManager>(true)) stages->Init();
}

void IdleManager::ChangeSuccess() {
  // Raised first because ChangeGq looks up the new stage: going from 9 to 10 is what unlocks 伤害箭.
  m_GqId = GqRules::NextStage(m_GqId);
  IdleConditionManager::GetInstance().ChangeGq();
}

void IdleManager::RestoreSaved(std::int32_t version, std::int32_t stage) {
  m_version = version;
  m_GqId = stage;
}

std::int32_t IdleManager::StampSaveDay(std::int32_t today) {
  // -1 means not stamped yet. The first call fixes the day, and later calls return it whatever
  // they pass.
  if (m_saveDay == -1) m_saveDay = today;
  return m_saveDay;
}

void IdleManager::FrameStep(float frameTime) {
  m_saveTimer += frameTime;
  if (m_saveTimer > kSaveInterval) {
    m_saveTimer = 0.0f;
    // The result is not examined, so after a failed save the next try comes one interval later.
    SaveByBin();
  }
  // Rebuilt from the base every frame, so bonuses do not pile up and the boost ends on the first
  // frame without m_isSpeed.
  float speed = BattleBonusLink::Get().WeaponBonus(insType::Speed, 0) + kBowSpeed;
  if (IdleResManager::GetInstance().Held().m_isSpeed) speed += kSpeedBoost;
  SetBowSpeed(speed);
  if (m_clickTimer > 0.0f) m_clickTimer -= frameTime;
  for (IdleArrowData& arrow : m_arrowData) arrow.Tick(frameTime);
}

void IdleManager::SetBowSpeed(float speed) {
  // Kept even without an animator, so m_bowSpeed holds the latest value either way.
  m_bowSpeed = speed;
  if (engine::Animator* animator = m_animator.get()) animator->SetSpeed(speed);
}

void IdleManager::Playe() {
  // A click during the delay is dropped: it neither fires nor counts towards 点击次数.
  if (m_clickTimer > 0.0f) return;
  m_clickTimer = kClickInterval;
  BattleCjLink::Get().AddCjNum(IdleCjType::点击次数, 1);
  ExcuteAtk();
}

void IdleManager::ExcuteAtk() {
  // Saturates because the counter grows with each volley and is wrapped only in GetSkillId.
  m_skillidx = SaturatingAdd(m_skillidx, 1);
  ++m_volleys;
  if (m_volleyAction) m_volleyAction();
}

// at() throws std::out_of_range for a bad id, negative ones included; FindArrow returns null
// instead.
IdleArrowData& IdleManager::GetArrowByIdx(std::int32_t id) { return m_arrowData.at(id); }
const IdleArrowData& IdleManager::GetArrowByIdx(std::int32_t id) const { return m_arrowData.at(id); }

std::vector<std::int32_t> IdleManager::GetCanUseArrow() const {
  std::vector<std::int32_t> unlocked;
  GetCanUseArrow(unlocked);
  return unlocked;
}

void IdleManager::GetCanUseArrow(std::vector<std::int32_t>& out) const {
  // clear keeps the vector's capacity, so a caller that passes the same list again avoids a new
  // allocation.
  out.clear();
  for (int i = 0; i < static_cast<int>(m_arrowData.size()); ++i) {
    if (m_arrowData[i].IsUnlock) out.push_back(i);
  }
}

ArrowConfigData IdleManager::GetSpendData(std::int32_t arrowid, std::int32_t curlev) const {
  ArrowConfigData data;
  if (arrowid < 0 || arrowid >= IdleConfig::ArrowTypesCount) return data;
  const ArrowSpendCell cell = LookupArrowSpend(curlev, arrowid);
  data.m_type = cell.type;
  data.m_num = cell.num;
  data.m_atk = cell.atk;
  return data;
}

bool IdleManager::HasSpendRow(std::int32_t curlev) {
  return ArrowSpendConfig::ConfigMap().FindOrLog(curlev) != nullptr;
}

// Keeps the sign, which marks a critical hit: -100 becomes -150.
std::int32_t IdleManager::ApplyDoubleDamage(std::int32_t damage) {
  return TruncToInt32(static_cast<float>(damage) * 1.5f);
}

IdleArrowData* IdleManager::FindArrow(std::int32_t idx) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(m_arrowData.size())) return nullptr;
  return &m_arrowData[static_cast<std::size_t>(idx)];
}

const IdleArrowData* IdleManager::FindArrow(std::int32_t idx) const {
  // The cast is sound because the non-const overload changes nothing, and the result is const
  // again.
  return const_cast<IdleManager*>(this)->FindArrow(idx);
}

std::int32_t IdleManager::GetMainDamage(std::int32_t arrowid) const {
  const IdleArrowData* arrow = FindArrow(arrowid);
  if (arrow == nullptr) {
    engine::Debug::LogError("GetMainDamage: no arrow " + std::to_string(arrowid));
    return 0;
  }
  const std::int32_t atk = GetSpendData(arrowid, arrow->Lev).m_atk;
  std::int32_t d = TruncToInt32(arrow->GetDamage(atk));
  if (IdleResManager::GetInstance().Held().m_isDoubleDamage) d = ApplyDoubleDamage(d);
  return d;
}

void IdleManager::UpSkill(std::int32_t idx) {
  IdleArrowData* found = FindArrow(idx);
  if (found == nullptr) return;
  IdleArrowData& arrow = *found;
  if (arrow.IsMaxLv()) {
    ShowMsg("已达到最高级！", IdleColor::Red());
    return;
  }
  // A level the cost table lacks has no price (a content error, logged by the lookup): the
  // level-up fails instead of costing nothing.
  if (!HasSpendRow(arrow.Lev)) return;
  const ArrowConfigData price = GetSpendData(static_cast<std::int32_t>(arrow.m_type), arrow.Lev);
  IdleResManager& wallet = IdleResManager::GetInstance();
  const auto type = static_cast<IdleResType>(price.m_type);
  // Nothing has changed up to here, so each refusal leaves both wallet and level untouched;
  // payment and level-up follow together.
  if (!wallet.HasEncough(type, price.m_num)) {
    ShowMsg("货币不足！", IdleColor::Red());
    return;
  }
  wallet.SpendCostItem(type, price.m_num);
  ++arrow.Lev;
  arrow.UnlockAllResetLock();
}

bool IdleManager::IsCanLvUp(std::int32_t idx) const {
  const IdleArrowData* arrow = FindArrow(idx);
  if (arrow == nullptr || !HasSpendRow(arrow->Lev)) return false;
  const ArrowConfigData price = GetSpendData(static_cast<std::int32_t>(arrow->m_type), arrow->Lev);
  return IdleResManager::GetInstance().HasEncough(static_cast<IdleResType>(price.m_type), price.m_num);
}

void IdleManager::ResetOneSkill(std::int32_t idx) {
  if (IdleArrowData* arrow = FindArrow(idx)) arrow->ResetOne();
}

void IdleManager::ResetAllSkill(std::int32_t idx) {
  if (IdleArrowData* arrow = FindArrow(idx)) arrow->ResetAll();
}

void IdleManager::UnlockArrow(ArrowType type) {
  for (IdleArrowData& arrow : m_arrowData) {
    // Setting the flag again has no effect, so a milestone and a purchase may both grant the same
    // arrow.
    if (arrow.m_type == type) arrow.IsUnlock = true;
  }
}

// Looks for a ready arrow from m_skillidx to the end, then wraps to 1. With the counter at 4 and
// arrows 2 and 5 ready it returns 5; with only 2 ready, the second loop finds it. 0 is the
// fallback when none is ready. ExcuteAtk moves the counter on, not this search.
std::int32_t IdleManager::GetSkillId() {
  const std::int32_t count = static_cast<std::int32_t>(m_arrowData.size());
  if (m_skillidx >= count) m_skillidx = 1;
  auto ready = [this](std::int32_t i) { return m_arrowData[i].IsCanUse && m_arrowData[i].IsUnlock; };
  for (std::int32_t i = m_skillidx; i < count; ++i) {
    if (ready(i)) return i;
  }
  for (std::int32_t i = 1; i < m_skillidx; ++i) {
    if (ready(i)) return i;
  }
  return 0;
}

void IdleManager::ShowMsg(const std::string& str, IdleColor c) {
  // Added before trimming, so the oldest toasts make room for the newest.
  m_messages.push_back(ToastMessage{str, c});
  while (m_messages.size() > kToastHistory) m_messages.pop_front();
}

bool IdleManager::SaveByBin() { return SessionLink::Get().Save(*this); }

void IdleManager::LoadData() { SessionLink::Get().Load(*this); }

std::optional<std::vector<std::uint8_t>> IdleManager::SaveToServer() {
  // Never upload a file older than the running game.
  if (!SaveByBin() || !SessionLink::Get().FinishWrites(*this)) return std::nullopt;
  // Reads the file back from path, so the upload holds exactly what was written to disk.
  return SessionLink::Get().ReadAll(path);
}

bool IdleManager::LoadFronData(const std::vector<std::uint8_t>& bytes) {
  return SessionLink::Get().Apply(*this, bytes);
}

}  // namespace game
