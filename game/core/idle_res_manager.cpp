#include "game/core/idle_res_manager.h"

#include <algorithm>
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

std::int32_t Subtract(std::int32_t have, std::int32_t num) {
  const std::int64_t left = static_cast<std::int64_t>(have) - num;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      left, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void IdleResManager::Init() {
  m_money = 0.0;
  m_diamod = 1300;
  m_curDiamonds = 200;
  m_watchVideoNum = 0;
  m_kaHun = 0;
  m_killNum = 0;
  m_keyA = 0;
  m_keyB = 0;
  m_JingHua = 0;
  m_doubleSpeedNum = 0;
  m_doubleDamageNum = 0;
  m_doubleMoneyNum = 0;
}

std::int32_t* IdleResManager::IntField(IdleResType type) {
  return const_cast<std::int32_t*>(static_cast<const IdleResManager*>(this)->IntField(type));
}

const std::int32_t* IdleResManager::IntField(IdleResType type) const {
  switch (type) {
    case IdleResType::Diamon: return &m_diamod;
    case IdleResType::KillNum: return &m_killNum;
    case IdleResType::Key1: return &m_keyA;
    case IdleResType::Key2: return &m_keyB;
    case IdleResType::KH: return &m_kaHun;
    case IdleResType::JingHua: return &m_JingHua;
    case IdleResType::Key3: return &m_keyC;
    default: return nullptr;
  }
}

bool IdleResManager::HasEncough(IdleResType type, std::int32_t num) const {
  if (type == IdleResType::Money) return m_money >= static_cast<double>(num);
  const std::int32_t* field = IntField(type);
  return field != nullptr && *field >= num;
}

void IdleResManager::SpendCostItem(IdleResType type, std::int32_t num) {
  if (type == IdleResType::Money) {
    m_money -= num;
    return;
  }
  std::int32_t* field = IntField(type);
  if (field == nullptr) return;
  *field = Subtract(*field, num);
  if (type == IdleResType::Diamon) IdleManager::GetInstance().SaveByBin();
}

void IdleResManager::AddCostItem(IdleResType type, std::int32_t num) {
  const TimerCheckManager& clock = TimerCheckManager::GetInstance();
  if (!clock.m_isGetServer) {
    Refuse("暂未获取网络时间");
    return;
  }
  if (!clock.m_isServerTrue) {
    Refuse("检测到时间异常");
    return;
  }
  if (type == IdleResType::Money) {
    m_valMoney = SaturatingAdd(m_valMoney, num);
    m_money += num;
    return;
  }
  std::int32_t* field = IntField(type);
  if (field == nullptr) return;
  // The file written before a diamond grant holds the amount before it; the next save carries it.
  if (type == IdleResType::Diamon) IdleManager::GetInstance().SaveByBin();
  *field = SaturatingAdd(*field, num);
}

double IdleResManager::GetCostNum(IdleResType type) const {
  if (type == IdleResType::Money) return m_money;
  const std::int32_t* field = IntField(type);
  return field != nullptr ? *field : 0.0;
}

void IdleResManager::SaveData(SaveWriter& bf) const {
  bf.WriteInt32(IdleCommon::curVersion);
  bf.WriteDouble(m_money);
  for (std::int32_t v : {m_diamod, m_killNum, m_keyA, m_keyB, m_watchVideoNum, m_curDiamonds, m_JingHua,
                         m_keyC, m_doubleDamageNum, m_doubleMoneyNum, m_doubleSpeedNum, m_kaHun}) {
    bf.WriteInt32(v);
  }
  bf.WriteDouble(m_doubleMoneyTimer);
  bf.WriteDouble(m_doubleDamageTimer);
  bf.WriteDouble(m_speedTimer);
  bf.WriteBool(m_isSpeed);
  bf.WriteBool(m_isDoubleDamage);
  bf.WriteBool(m_isDoubleMoney);
}

bool IdleResManager::LoadData(SaveReader& br, bool isnewday) {
  std::int32_t version = 0;
  double money = 0.0;
  std::int32_t ints[12] = {};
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
  m_money = money;
  m_diamod = ints[0];
  m_killNum = ints[1];
  m_keyA = ints[2];
  m_keyB = ints[3];
  m_watchVideoNum = ints[4];
  m_curDiamonds = ints[5];
  m_JingHua = ints[6];
  m_keyC = ints[7];
  m_doubleDamageNum = ints[8];
  m_doubleMoneyNum = ints[9];
  m_doubleSpeedNum = ints[10];
  m_kaHun = ints[11];
  if (version != 1) {
    m_doubleMoneyTimer = timers[0] * 0.25;
    m_doubleDamageTimer = timers[1] * 0.25;
    m_speedTimer = timers[2] * 0.25;
  }
  if (version > 2) {
    m_isSpeed = flags[0];
    m_isDoubleDamage = flags[1];
    m_isDoubleMoney = flags[2];
  } else if (version == 2) {
    // Version 2 keeps the timers without their flags: a boost with time left was running. With
    // its flag off the timer would never run down and its ad would be refused for good.
    m_isSpeed = m_speedTimer > 0.0;
    m_isDoubleDamage = m_doubleDamageTimer > 0.0;
    m_isDoubleMoney = m_doubleMoneyTimer > 0.0;
  }
  if (isnewday) m_watchVideoNum = 0;
  return true;
}

void IdleResManager::Update() { Tick(engine::Time::deltaTime()); }

void IdleResManager::Tick(float frameTime) {
  if (m_isSpeed) {
    m_speedTimer -= frameTime;
    if (m_speedTimer < 0.0) m_isSpeed = false;
  }
  if (m_isDoubleMoney) {
    m_doubleMoneyTimer -= frameTime;
    if (m_doubleMoneyTimer < 0.0) m_isDoubleMoney = false;
  }
  if (m_isDoubleDamage) {
    m_doubleDamageTimer -= frameTime;
    if (m_doubleDamageTimer < 0.0) m_isDoubleDamage = false;
  }
  if (m_watchTimer > 0.0f) m_watchTimer -= frameTime;
}

void IdleResManager::WatchDiamonds() {
  if (m_watchTimer > 0.0f) {
    Refuse("广告CD中！");
    return;
  }
  if (m_watchVideoNum >= m_maxWatchVideo) {
    Refuse("已达最大广告次数！");
    return;
  }
  platform::Ads::PlayAd([] { IdleResManager::GetInstance().OnWatchDiamondsSuccess(); });
}

void IdleResManager::OnWatchDiamondsSuccess() {
  m_watchVideoNum = SaturatingAdd(m_watchVideoNum, 1);
  m_watchTimer = kDiamondAdCooldown;
  m_curDiamonds = std::min(SaturatingAdd(m_curDiamonds, kDiamondAdStep), kDiamondAdCap);
  AddCostItem(IdleResType::Diamon, m_curDiamonds);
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

void IdleResManager::WatchSpeed() { WatchBoost(m_speedTimer, &IdleResManager::OnWatchSpeedSuccess); }
void IdleResManager::WatchDoubleDamage() {
  WatchBoost(m_doubleDamageTimer, &IdleResManager::OnWatchDamageSuccess);
}
void IdleResManager::WatchDoubleMoney() {
  WatchBoost(m_doubleMoneyTimer, &IdleResManager::OnWatchMoneySuccess);
}

void IdleResManager::StartBoost(bool& flag, double& timer, std::int32_t& counter) {
  const std::int32_t n = counter;
  flag = true;
  timer = kBoostBaseSeconds + kBoostStepSeconds * std::min(n, kMaxBoostCount);
  counter = std::min(SaturatingAdd(n, 1), kMaxBoostCount);
  BattleCjLink::Get().AddCjNum(IdleCjType::观看广告, 1);
}

void IdleResManager::OnWatchSpeedSuccess() { StartBoost(m_isSpeed, m_speedTimer, m_doubleSpeedNum); }
void IdleResManager::OnWatchDamageSuccess() {
  StartBoost(m_isDoubleDamage, m_doubleDamageTimer, m_doubleDamageNum);
}
void IdleResManager::OnWatchMoneySuccess() {
  StartBoost(m_isDoubleMoney, m_doubleMoneyTimer, m_doubleMoneyNum);
}

}  // namespace game
