#pragma once
// The wallet: the eight resources, the three timed boosts bought with ads (faster firing, 1.5x
// damage, double gold) and the diamond ad reward. Every grant goes through AddCostItem, which
// refuses while the network clock has no trusted time. Per-scene singleton; main thread.

#include <cstdint>

#include "game/vocabulary/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdleResManager : public engine::Behaviour<IdleResManager, infra::SingletonBehavior<IdleResManager>> {
 public:
  static constexpr double kBoostBaseSeconds = 1200.0;
  static constexpr double kBoostStepSeconds = 60.0;
  static constexpr std::int32_t kMaxBoostCount = 100;
  static constexpr float kDiamondAdCooldown = 120.0f;
  static constexpr std::int32_t kDiamondAdStep = 50;
  static constexpr std::int32_t kDiamondAdCap = 3000;

  // What the wallet holds: the resources, the boosts and the ad counters. Read through Held();
  // changed only by the operations below (grants and spends, the ads, the save loader).
  struct Holdings {
    double m_money = 0.0;
    std::int32_t m_diamod = 1300;
    std::int32_t m_valMoney = 0;  // all gold ever granted, saturating; not saved
    std::int32_t m_killNum = 0;
    std::int32_t m_keyA = 0;
    std::int32_t m_keyB = 1;
    std::int32_t m_JingHua = 1;
    std::int32_t m_kaHun = 0;
    std::int32_t m_keyC = 0;
    bool m_isSpeed = false;
    bool m_isDoubleMoney = false;
    bool m_isDoubleDamage = false;
    double m_speedTimer = 0.0;
    double m_doubleMoneyTimer = 0.0;
    double m_doubleDamageTimer = 0.0;
    std::int32_t m_watchVideoNum = 0;
    std::int32_t m_maxWatchVideo = 10;
    float m_watchTimer = 0.0f;
    std::int32_t m_curDiamonds = 50;
    std::int32_t m_maxDiamonds = 5000;
    std::int32_t m_doubleSpeedNum = 0;
    std::int32_t m_doubleDamageNum = 0;
    std::int32_t m_doubleMoneyNum = 0;
  };

  // New-game values (gold 0, diamonds 1300, next diamond ad 200 before its +50, counters 0).
  void Init();

  // The resource is at least `num`; false for a type that names no resource.
  [[nodiscard]] bool HasEncough(IdleResType type, std::int32_t num) const;
  // Subtracts without a check (callers test HasEncough first); a diamond spend then writes the
  // save file. Nothing for a type that names no resource.
  void SpendCostItem(IdleResType type, std::int32_t num);
  // Grants `num`. Refused with a red toast while the network time is missing ("暂未获取网络时间")
  // or distrusted ("检测到时间异常"); a diamond grant writes the save file before adding.
  void AddCostItem(IdleResType type, std::int32_t num);
  [[nodiscard]] double GetCostNum(IdleResType type) const;

  [[nodiscard]] std::int32_t GetCurDiamonds() const { return m_held.m_curDiamonds; }
  [[nodiscard]] std::int32_t GetMaxDiamonds() const { return m_held.m_maxDiamonds; }
  [[nodiscard]] std::int32_t GetCurWatchNum() const { return m_held.m_watchVideoNum; }
  [[nodiscard]] bool IsSpeed() const { return m_held.m_isSpeed; }
  [[nodiscard]] bool IsDoubleDamage() const { return m_held.m_isDoubleDamage; }
  [[nodiscard]] bool IsDoubleMoney() const { return m_held.m_isDoubleMoney; }

  // The ad buttons; refusals are red toasts ("广告CD中！", "已达最大广告次数！",
  // "当前BUFF正在执行!").
  void WatchDiamonds();
  void WatchSpeed();
  void WatchDoubleDamage();
  void WatchDoubleMoney();
  // The rewards, run when an ad has been watched to the end.
  void OnWatchDiamondsSuccess();
  void OnWatchSpeedSuccess();
  void OnWatchDamageSuccess();
  void OnWatchMoneySuccess();

  // The resource section of the save file (version IdleCommon::curVersion).
  void SaveData(SaveWriter& bf) const;
  // Reads the section (versions 1 to 3): boost timers resume at a quarter of their saved value;
  // a new day clears the diamond-ad count. False, with nothing changed, when the data is short.
  [[nodiscard]] bool LoadData(SaveReader& br, bool isnewday);

  // Engine callback: Tick with the frame time.
  void Update() override;
  // Per-frame countdown of the boosts (speed, double gold, double damage) and the ad cool-down.
  void Tick(float frameTime);

  [[nodiscard]] const Holdings& Held() const { return m_held; }

 private:
  friend struct IdleResManagerTestAccess;  // tests and benchmarks set a wallet up directly

  // Starts a boost: flag on, timer 1200 + 60 n seconds, counter n + 1 up to 100.
  void StartBoost(bool& flag, double& timer, std::int32_t& counter);
  void WatchBoost(double timer, void (IdleResManager::*success)());
  [[nodiscard]] std::int32_t* IntField(IdleResType type);
  [[nodiscard]] const std::int32_t* IntField(IdleResType type) const;

  Holdings m_held;
};

}  // namespace game
