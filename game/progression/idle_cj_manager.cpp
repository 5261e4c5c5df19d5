/*
 * Keeps achievement progress and the daily gift cycle, pays their rewards and moves both through
 * the save file. Counters rise by activity kind; a claim then tests the current tier, asks the
 * wallet about gold or diamonds, pays, marks the tier and steps on. Progress is saved by catalogue
 * position without ids, so the catalogue has to be in place before LoadData and keep its order
 * between saves.
 */
#include "game/progression/idle_cj_manager.h"

#include <string>

#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/progression/cj_catalogue.h"
#include "game/progression/grant_gate.h"
#include "game/progression/idle_pet_manager.h"

namespace game {
namespace {

void Toast(const std::string& text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

// Holds one entry's saved progress until the whole section has been read, so a failed load leaves
// m_cjData untouched.
struct LoadedCj {
  std::int32_t lv = 0;
  std::int32_t value = 0;
  std::array<bool, IdleCjConfigData::kTierCount> isGet{};
};

}  // namespace

// A claim does not reduce the counter, so targets are running totals: with targets 10 and 30 and a
// counter of 35, both tiers can be claimed one after the other. The range check keeps m_curLv a
// valid index for the arrays.
bool IdleCjConfigData::isCanGet() const {
  if (m_curLv < 0 || m_curLv > kLastLv) return false;
  const auto k = static_cast<std::size_t>(m_curLv);
  return m_curValue >= m_needValue[k] && !m_isGet[k];
}

// The level stops at 19, so reaching it is not enough: the last tier's flag tells a finished
// achievement from one whose last tier is still open.
bool IdleCjConfigData::IsMax() const { return m_curLv == kLastLv && m_isGet[kLastLv]; }

void IdleCjManager::Awake() {
  if (m_cjData.empty()) m_cjData = CjCatalogue::Load();
}

void IdleCjManager::Init() {
  for (IdleCjConfigData& cj : m_cjData) {
    cj.m_curLv = 0;
    cj.m_curValue = 0;
    cj.m_isGet.fill(false);
  }
  m_dailyIsGet.fill(false);
  m_dailyNum = 0;
}

void IdleCjManager::AddCjNum(IdleCjType type, std::int32_t num) {
  for (IdleCjConfigData& cj : m_cjData) {
    if (cj.m_type == type) cj.m_curValue = SaturatingAdd(cj.m_curValue, num);
  }
}

IdleCjConfigData* IdleCjManager::GetCjDataById(std::int32_t id) {
  for (IdleCjConfigData& cj : m_cjData) {
    if (cj.m_id == id) return &cj;
  }
  return nullptr;
}

bool IdleCjManager::GetReward(std::int32_t id) {
  IdleCjConfigData* cj = GetCjDataById(id);
  if (cj == nullptr || !cj->isCanGet()) return false;
  // Taken before the level moves, so that the payment and the flag refer to the same tier.
  const auto k = static_cast<std::size_t>(cj->m_curLv);
  const IdleCjRewardType type = cj->m_rewardType[k];
  // A claim whose gold or diamonds the wallet would refuse now stays open.
  if (type == IdleCjRewardType::Money && !WalletAcceptsGrants(IdleResType::Money)) return false;
  if (type == IdleCjRewardType::Diamonds && !WalletAcceptsGrants(IdleResType::Diamon)) return false;
  GetReward(type, cj->m_rewardValue[k]);
  cj->m_isGet[k] = true;
  // On tier 19 the level stays, and the flag just set is what makes isCanGet refuse another claim.
  if (cj->m_curLv < IdleCjConfigData::kLastLv) cj->m_curLv += 1;
  return true;
}

void IdleCjManager::GetReward(IdleCjRewardType type, std::int32_t num) {
  switch (type) {
    // `num` plays no part here: one pet is created whatever the amount.
    case IdleCjRewardType::Pet: IdlePetManager::GetInstance().CreatePetByType(IdlePetQuality::ChuanShuo); break;
    case IdleCjRewardType::Diamonds:
      IdleResManager::GetInstance().AddCostItem(IdleResType::Diamon, num);
      Toast("钻石数量" + std::to_string(num));
      break;
    case IdleCjRewardType::Money:
      IdleResManager::GetInstance().AddCostItem(IdleResType::Money, num);
      Toast("金币数量" + std::to_string(num));
      break;
  }
}

bool IdleCjManager::IsGetDayily(std::int32_t day) const {
  if (day < 0 || day >= kDailyDays) return false;
  return m_dailyIsGet[static_cast<std::size_t>(day)];
}

bool IdleCjManager::GetDailyReward() { return PayDaily(false); }
bool IdleCjManager::GetDoubleDailyReward() { return PayDaily(true); }

bool IdleCjManager::PayDaily(bool doubled) {
  if (m_dailyNum < 0 || m_dailyNum >= kDailyDays) return false;
  const auto d = static_cast<std::size_t>(m_dailyNum);
  if (m_dailyIsGet[d]) {
    Toast(kDailyTaken);
    return false;
  }
  // Days 0 and 1 pay diamonds and day 2 pays pets, so only the first two ask the wallet. Asking
  // after the flag was set would let a refusal use up the day's gift.
  if (d < 2 && !WalletAcceptsGrants(IdleResType::Diamon)) return false;
  m_dailyIsGet[d] = true;
  IdleResManager& wallet = IdleResManager::GetInstance();
  IdlePetManager& pets = IdlePetManager::GetInstance();
  switch (d) {
    case 0:
      wallet.AddCostItem(IdleResType::Diamon, doubled ? 1200 : 600);
      Toast(doubled ? "获得钻石*1200" : "获得钻石*600");
      break;
    case 1:
      wallet.AddCostItem(IdleResType::Diamon, doubled ? 2400 : 1200);
      Toast(doubled ? "获得钻石*2400" : "获得钻石*1200");
      break;
    default:
      pets.CreatePetByType(IdlePetQuality::ChuanShuo);
      if (doubled) pets.CreatePetByType(IdlePetQuality::ChuanShuo);
      Toast(doubled ? "获得神话宠物*2！" : "获得神话宠物！");
      break;
  }
  return true;
}

// The field order has to match LoadData. No entry count is written, so the reader relies on
// m_cjData having the same size as when it was saved.
void IdleCjManager::SaveData(SaveWriter& bf) const {
  for (const IdleCjConfigData& cj : m_cjData) {
    bf.WriteInt32(cj.m_curLv);
    bf.WriteInt32(cj.m_curValue);
    for (bool g : cj.m_isGet) bf.WriteBool(g);
  }
  for (bool g : m_dailyIsGet) bf.WriteBool(g);
  bf.WriteInt32(m_dailyNum);
  bf.WriteBool(m_isPingLun);
}

bool IdleCjManager::LoadData(SaveReader& br, bool isnewday) {
  std::vector<LoadedCj> loaded(m_cjData.size());
  for (LoadedCj& cj : loaded) {
    if (!br.ReadInt32(cj.lv) || !br.ReadInt32(cj.value)) return false;
    if (cj.lv < 0 || cj.lv > IdleCjConfigData::kLastLv) return false;
    for (bool& g : cj.isGet) {
      if (!br.ReadBool(g)) return false;
    }
  }
  std::array<bool, kDailyDays> daily{};
  std::int32_t day = 0;
  for (bool& g : daily) {
    if (!br.ReadBool(g)) return false;
  }
  if (!br.ReadInt32(day) || day < 0 || day >= kDailyDays) return false;
  bool pingLun = m_isPingLun;
  // A version 1 section ends before this flag, so the value already in memory is kept.
  if (IdleCommon::version != 1 && !br.ReadBool(pingLun)) return false;

  for (std::size_t i = 0; i < loaded.size(); ++i) {
    m_cjData[i].m_curLv = loaded[i].lv;
    m_cjData[i].m_curValue = loaded[i].value;
    m_cjData[i].m_isGet = loaded[i].isGet;
  }
  m_dailyIsGet = daily;
  m_dailyNum = day;
  m_isPingLun = pingLun;
  // The day moves on whether or not its gift was taken. From day 2 the sum reaches 3, so the cycle
  // restarts at 0 and the flags are cleared; otherwise gifts taken in the last cycle would still
  // count as taken.
  if (isnewday) {
    m_dailyNum += 1;
    if (m_dailyNum >= kDailyDays) {
      m_dailyNum = 0;
      m_dailyIsGet.fill(false);
    }
  }
  return true;
}

void IdleCjManager::SetCatalogue(std::vector<IdleCjConfigData> data) {
  m_cjData = std::move(data);
  for (IdleCjConfigData& cj : m_cjData) {
    cj.m_curLv = 0;
    cj.m_curValue = 0;
    cj.m_isGet.fill(false);
  }
}

}  // namespace game
