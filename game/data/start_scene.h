#pragma once
// The start scene "Start": starts the ad module (whose first cached ad switches the network
// clock on) and the network clock (which loads "Game" after its first network time), and
// shows what the start is waiting for. Main thread.

#include <string>

#include "engine/core/component.h"
#include "game/data/timer_check_manager.h"

namespace game {

class StartScene {
 public:
  static constexpr const char* kName = "Start";
  static constexpr const char* kStatusObject = "StartStatus";
  static constexpr const char* kWaitingForAd = "正在加载广告…";
  static constexpr const char* kWaitingForTime = "正在获取网络时间…";
  static constexpr const char* kNoTime = TimerCheckManager::kNoTime;
  // The ways out of a start without network time, on the screen and in the log.
  static constexpr const char* kWayOut =
      "没有网络时：--offline-clock 使用本机时间；\n--clock-url（设置 clock_url）指定带 Date 头的网址；\n"
      "或用 scripts/play 启动本地服务器，由它提供时间";
  static constexpr const char* kWayOutLog =
      "without internet, run with --offline-clock (this computer's time), point --clock-url "
      "(setting clock_url) at a site whose responses carry a Date header, or play through "
      "scripts/play, which starts the local game server and takes the time from it";
  // How long a first fetch may take before the screen and the log name the ways out.
  static constexpr double kSlowSeconds = 5.0;

  // Registers "Start" with the current world's scene manager.
  static void Register();
  // Fills the active scene: the kept-alive ad object, the clock and the status text.
  static void Build();
  // What the start waits for now, as the status text shows it; `waitedSeconds`: how long the
  // network time has been awaited (or was, until the first fetch failed).
  [[nodiscard]] static std::string StatusText(double waitedSeconds = 0.0);
  // One log line when the run ends in the start scene without a network time; empty otherwise.
  [[nodiscard]] static std::string StillWaitingReport();
};

// Keeps the start scene's status text up to date, times the wait for the network time, and
// names the ways out in the log once when the wait is slow or has failed.
class StartStatus : public engine::Behaviour<StartStatus> {
 public:
  void Update() override;
  [[nodiscard]] const std::string& Shown() const { return m_shown; }
  [[nodiscard]] double WaitedSeconds() const;

 private:
  void LogWayOutOnce(const std::string& why);

  std::string m_shown;
  double m_waitStart = -1.0;  // unscaled time when the fetches started; -1 before
  double m_gaveUpAt = -1.0;   // when the first fetch failed; -1 while it may still succeed
  bool m_loggedWayOut = false;
};

}  // namespace game
