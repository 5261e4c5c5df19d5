/*
 * Keeps the player's holdings in m_held: gold as a double, the other currencies as 32-bit counts
 * reached through IntField. Additions pass a clock check first, while spending does not, and
 * diamond changes also trigger a save of the whole game. Ads pay out only in their success
 * callbacks, which either grant diamonds or start a timed boost that Tick runs down each frame.
 * SaveData and LoadData share one field order, so they must be changed together.
 */
#include "game/core/idle_res_manager.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/core/time.h"
#include "game/core/battle_cj_link.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game {
namespace {

void Refuse(const char* text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

// The difference is taken in 64 bits and then clamped, so it can't wrap: -2,000,000,000 minus
// 500,000,000 gives -2,147,483,648. Zero is no floor; 3 minus 5 gives -2.
std::int32_t Subtract(std::int32_t have, std::int32_t num) {
  const std::int64_t left = static_cast<std::int64_t>(have) - num;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The wallet's whole-number counts in the order the save holds them (written and read alike).
using Holdings = IdleResManager::Holdings;
// The order is part of the save format: moving, adding or removing an entry makes existing saves
// load their values into the wrong fields.
constexpr std::int32_t Holdings::*kSavedCounts[] = {
    &Holdings::m_diamod,          &Holdings::m_killNum,        &Holdings::m_keyA,           &Holdings::m_keyB,
    &Holdings::m_watchVideoNum,   &Holdings::m_curDiamonds,    &Holdings::m_JingHua,        &Holdings::m_keyC,
    &Holdings::m_doubleDamageNum, &Holdings::m_doubleMoneyNum, &Holdings::m_doubleSpeedNum, &Holdings::m_kaHun};
constexpr std::size_t kSavedCountNum = std::size(kSavedCounts);

}  // namespace

void IdleResManager::Init() {
  m_held.m_money = 0.0;
  m_held.m_diamod = 1300;
  // This is the size of the last ad grant, which OnWatchDiamondsSuccess raises before paying, so
  // the first ad pays 200 plus one step, up to the cap.
  m_held.m_curDiamonds = 200;
  m_held.m_watchVideoNum = 0;
  m_held.m_kaHun = 0;
  m_held.m_killNum = 0;
  m_held.m_keyA = 0;
  m_held.m_keyB = 0;
  m_held.m_JingHua = 0;
  m_held.m_doubleSpeedNum = 0;
  m_held.m_doubleDamageNum = 0;
  m_held.m_doubleMoneyNum = 0;
}

std::int32_t* IdleResManager::IntField(IdleResType type) {
  return const_cast<std::int32_t*>(static_cast<const IdleResManager*>(this)->IntField(type));
}

// Gold has no entry because it is a double, so callers handle it first. They treat null as a type
// that isn't held: checks fail, changes do nothing and the amount reads 0.
const std::int32_t* IdleResManager::IntField(IdleResType type) const {
  switch (type) {
    case IdleResType::Diamon: return &m_held.m_diamod;
    case IdleResType::KillNum: return &m_held.m_killNum;
    case IdleResType::Key1: return &m_held.m_keyA;
    case IdleResType::Key2: return &m_held.m_keyB;
    case IdleResType::KH: return &m_held.m_kaHun;
    case IdleResType::JingHua: return &m_held.m_JingHua;
    case IdleResType::Key3: return &m_held.m_keyC;
    default: return nullptr;
  }
}

bool IdleResManager::HasEncough(IdleResType type, std::int32_t num) const {
  if (type == IdleResType::Money) return m_held.m_money >= static_cast<double>(num);
  const std::int32_t* field = IntField(type);
  return field != nullptr && *field >= num;
}

// The balance is not checked here and can go below zero; callers have to ask HasEncough first.
void IdleResManager::SpendCostItem(IdleResType type, std::int32_t num) {
  if (type == IdleResType::Money) {
    m_held.m_money -= num;
    return;
  }
  std::int32_t* field = IntField(type);
  if (field == nullptr) return;
  *field = Subtract(*field, num);
  // Saved after the subtraction, so the file already holds the lower diamond count.
  if (type == IdleResType::Diamon) IdleManager::GetInstance().SaveByBin();
}

void IdleResManager::AddCostItem(IdleResType type, std::int32_t num) {
  const TimerCheckManager& clock = TimerCheckManager::GetInstance();
  // Both clock checks come before any change and cover every type, so a refused grant leaves the
  // holdings as they were and shows only a toast.
  if (!clock.m_isGetServer) {
    Refuse("暂未获取网络时间");
    return;
  }
  if (!clock.m_isServerTrue) {
    Refuse("检测到时间异常");
    return;
  }
  if (type == IdleResType::Money) {
    m_held.m_valMoney = SaturatingAdd(m_held.m_valMoney, num);
    m_held.m_money += num;
    return;
  }
  std::int32_t* field = IntField(type);
  if (field == nullptr) return;
  // The file written before a diamond grant holds the amount before it; the next save carries it.
  if (type == IdleResType::Diamon) IdleManager::GetInstance().SaveByBin();
  *field = SaturatingAdd(*field, num);
}

double IdleResManager::GetCostNum(IdleResType type) const {
  if (type == IdleResType::Money) return m_held.m_money;
  const std::int32_t* field = IntField(type);
  return field != nullptr ? *field : 0.0;
}

void IdleResManager::SaveData(SaveWriter& bf) const {
  bf.WriteInt32(IdleCommon::curVersion);
  bf.WriteDouble(m_held.m_money);
  for (std::int32_t Holdings::*count : kSavedCounts) bf.WriteInt32(m_held.*count);
  bf.WriteDouble(m_held.m_doubleMoneyTimer);
  bf.WriteDouble(m_held.m_doubleDamageTimer);
  bf.WriteDouble(m_held.m_speedTimer);
  bf.WriteBool(m_held.m_isSpeed);
  bf.WriteBool(m_held.m_isDoubleDamage);
  bf.WriteBool(m_held.m_isDoubleMoney);
}

// Everything is read into locals first, so a save that ends early returns false with the holdings
// and IdleCommon::version unchanged. Version 1 has no timers, version 2 adds them, and later
// versions add the three flags as well.
bool IdleResManager::LoadData(SaveReader& br, bool isnewday) {
  std::int32_t version = 0;
  double money = 0.0;
  std::int32_t ints[kSavedCountNum] = {};
  double timers[3] = {};
  bool flags[3] = {};
  if (!br.ReadInt32(version) || !br.ReadDouble(money)) return false;
  for (std::int32_t& v : ints) {
    if (!br.ReadInt32(v)) return false;
  }
  if (version != 1) {
    for (double& t : timers) {
      if (!br.ReadDouble(t)) return false;
    }
  }
  if (version > 2) {
    for (bool& f : flags) {
      if (!br.ReadBool(f)) return false;
    }
  }
  IdleCommon::version = version;
  m_held.m_money = money;
  for (std::size_t i = 0; i < kSavedCountNum; ++i) m_held.*kSavedCounts[i] = ints[i];
  if (version != 1) {
    // Only a quarter of the saved boost time comes back: 400 s left in the file becomes 100 s.
    m_held.m_doubleMoneyTimer = timers[0] * 0.25;
    m_held.m_doubleDamageTimer = timers[1] * 0.25;
    m_held.m_speedTimer = timers[2] * 0.25;
  }
  if (version > 2) {
    m_held.m_isSpeed = flags[0];
    m_held.m_isDoubleDamage = flags[1];
    m_held.m_isDoubleMoney = flags[2];
  } else if (version == 2) {
    // Version 2 keeps the timers without their flags: a boost with time left was running. With
    // its flag off the timer would never run down and its ad would be refused for good.
    m_held.m_isSpeed = m_held.m_speedTimer > 0.0;
    m_held.m_isDoubleDamage = m_held.m_doubleDamageTimer > 0.0;
    m_held.m_isDoubleMoney = m_held.m_doubleMoneyTimer > 0.0;
  }
  if (isnewday) m_held.m_watchVideoNum = 0;
  return true;
}

void IdleResManager::Update() { Tick(engine::Time::deltaTime()); }

void IdleResManager::Tick(float frameTime) {
  if (m_held.m_isSpeed) {
    m_held.m_speedTimer -= frameTime;
    // The timer stays slightly negative when a boost ends: 0.01 s left minus a 0.016 s frame gives
    // -0.006. WatchBoost reads that as finished, so no reset is needed.
    if (m_held.m_speedTimer < 0.0) m_held.m_isSpeed = false;
  }
  if (m_held.m_isDoubleMoney) {
    m_held.m_doubleMoneyTimer -= frameTime;
    if (m_held.m_doubleMoneyTimer < 0.0) m_held.m_isDoubleMoney = false;
  }
  if (m_held.m_isDoubleDamage) {
    m_held.m_doubleDamageTimer -= frameTime;
    if (m_held.m_doubleDamageTimer < 0.0) m_held.m_isDoubleDamage = false;
  }
  if (m_held.m_watchTimer > 0.0f) m_held.m_watchTimer -= frameTime;
}

void IdleResManager::WatchDiamonds() {
  if (m_held.m_watchTimer > 0.0f) {
    Refuse("广告CD中！");
    return;
  }
  if (m_held.m_watchVideoNum >= m_held.m_maxWatchVideo) {
    Refuse("已达最大广告次数！");
    return;
  }
  // The callback looks the manager up again when the ad succeeds, so it holds no pointer to this
  // object while the ad plays.
  platform::Ads::PlayAd([] { IdleResManager::GetInstance().OnWatchDiamondsSuccess(); });
}

void IdleResManager::OnWatchDiamondsSuccess() {
  m_held.m_watchVideoNum = SaturatingAdd(m_held.m_watchVideoNum, 1);
  m_held.m_watchTimer = kDiamondAdCooldown;
  m_held.m_curDiamonds = std::min(SaturatingAdd(m_held.m_curDiamonds, kDiamondAdStep), kDiamondAdCap);
  AddCostItem(IdleResType::Diamon, m_held.m_curDiamonds);
  // The save inside AddCostItem is written before the diamonds go in; this second one puts the
  // grant itself on disk.
  IdleManager::GetInstance().SaveByBin();
  BattleCjLink::Get().AddCjNum(IdleCjType::观看广告, 1);
}

void IdleResManager::WatchBoost(double timer, void (IdleResManager::*success)()) {
  if (timer > 0.0) {
    Refuse("当前BUFF正在执行!");
    return;
  }
  platform::Ads::PlayAd([success] { (IdleResManager::GetInstance().*success)(); });
}

void IdleResManager::WatchSpeed() { WatchBoost(m_held.m_speedTimer, &IdleResManager::OnWatchSpeedSuccess); }
void IdleResManager::WatchDoubleDamage() {
  WatchBoost(m_held.m_doubleDamageTimer, &IdleResManager::OnWatchDamageSuccess);
}
void IdleResManager::WatchDoubleMoney() { WatchBoost(m_held.m_doubleMoneyTimer, &IdleResManager::OnWatchMoneySuccess); }

void IdleResManager::StartBoost(bool& flag, double& timer, std::int32_t& counter) {
  // The count before this ad sets the length, so the first boost lasts just the base time and one
  // with a count of 3 gets three extra steps, if the cap allows. The time replaces what the timer
  // held and is not added to it.
  const std::int32_t n = counter;
  flag = true;
  timer = kBoostBaseSeconds + kBoostStepSeconds * std::min(n, kMaxBoostCount);
  counter = std::min(SaturatingAdd(n, 1), kMaxBoostCount);
  BattleCjLink::Get().AddCjNum(IdleCjType::观看广告, 1);
}

void IdleResManager::OnWatchSpeedSuccess() {
  StartBoost(m_held.m_isSpeed, m_held.m_speedTimer, m_held.m_doubleSpeedNum);
}
void IdleResManager::OnWatchDamageSuccess() {
  StartBoost(m_held.m_isDoubleDamage, m_held.m_doubleDamageTimer, m_held.m_doubleDamageNum);
}
void IdleResManager::OnWatchMoneySuccess() {
  StartBoost(m_held.m_isDoubleMoney, m_held.m_doubleMoneyTimer, m_held.m_doubleMoneyNum);
}

}  // namespace game
