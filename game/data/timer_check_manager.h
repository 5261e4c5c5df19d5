#pragma once
// The network clock: the time read from a web site's Date header, and the check every 20 s
// that the game's own clock does not run ahead of it. Its two flags gate every resource grant.
// Waits in the start scene for the first cached ad (isInit), then fetches; after the first
// network time it loads "Game" and lives on there. Per-scene singleton kept alive across scene
// changes; main thread (fetch completions are handed to it by the date source's Poll).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/data/network_date_source.h"
#include "infra/singleton_behavior.h"

namespace game {

class TimerCheckManager : public engine::Behaviour<TimerCheckManager, infra::SingletonBehavior<TimerCheckManager>> {
 public:
  static constexpr const char* kGameScene = "Game";
  // The problem of a fetch that brought no date.
  static constexpr const char* kNoTime = "无法获取网络时间";
  static constexpr float kFirstCheckDelay = 10.0f;
  static constexpr float kCheckInterval = 20.0f;
  static constexpr double kAllowMargin = 100.0;
  static constexpr std::int32_t kMaxErrors = 3;

  // The source of network dates for clocks created from now on and for the running one's next
  // fetches (the app passes the configured URL's source; null: an HTTPS source of
  // HttpDateSource::kDefaultUrl, made on first use).
  static void SetDateSource(std::shared_ptr<INetworkDateSource> source);
  [[nodiscard]] static std::shared_ptr<INetworkDateSource> DateSource();
  // The clocks the checks read: the device's local time (local seconds since Epoch) and the
  // seconds since the application started. Empty functions restore the defaults (the system
  // clock; the engine's unscaled time).
  static void SetClocks(std::function<double()> deviceLocalSeconds, std::function<double()> secondsSinceStart);

  // Per frame: hands finished fetches over, then the start step.
  void Update() override;
  // Starts the fetches once isInit is set (once per run).
  void StartStep();
  // One periodic check (the repeating timer's call).
  void StartServerTime();
  // Pausing only notes the game clock; resuming does nothing.
  void OnApplicationPause(bool paused);

  [[nodiscard]] bool IsGetServerTime() const { return m_isGetServer; }
  [[nodiscard]] bool TimerIsNormal() const { return m_isServerTrue; }
  // A header date in local seconds since Epoch; year 1 when unreadable (see http_date.h).
  [[nodiscard]] static double GMT2Local(const std::string& gmt);

  // What the start screen shows: the source's URL and the last fetch's problem (empty when none).
  [[nodiscard]] std::string SourceText() const;
  [[nodiscard]] const std::string& LastProblem() const { return m_lastProblem; }

  // Epoch is 1970-01-01 00:00:00 of the local calendar; every time below counts seconds from it.
  double curServerTime = 0.0;  // network time of the latest periodic check
  double m_ServerTime = 0.0;   // network time of the first fetch; set once
  double m_allowTime = 0.0;    // tolerated lead of the game clock, seconds
  double pauseTime = 0.0;      // game clock at the last pause
  bool m_isGetServer = false;  // a network time is known
  bool m_isServerTrue = true;  // no speed-up detected; once false, false for the run
  bool m_isLoadServerTime = false;
  std::int32_t m_errorNum = 0;  // failed or premature periodic checks; never reset
  bool isGo = false;            // the fetches have started
  bool isInit = false;          // the start may begin (set by the first cached ad)

 private:
  void FirstFetch();
  void OnFirstFetch(const DateFetch& fetch);
  void OnCheck(const DateFetch& fetch);
  void CountFailure();
  [[nodiscard]] static bool IsReadableDate(double localSeconds);
  void ReportUnreadableDate(const std::string& date);
  [[nodiscard]] INetworkDateSource& Source();

  std::shared_ptr<INetworkDateSource> m_source;  // the source this clock fetches from
  std::string m_lastProblem;
  engine::TimerId m_checkTimer = 0;
};

}  // namespace game
