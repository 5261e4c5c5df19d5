#pragma once
// The start scene "Start": starts the ad module (whose first cached ad switches the network
// clock on) and the network clock (which loads "Game" after its first network time), and
// shows what the start is waiting for. Main thread.

#include <string>

#include "engine/core/component.h"

namespace game {

class StartScene {
 public:
  static constexpr const char* kName = "Start";
  static constexpr const char* kStatusObject = "StartStatus";
  static constexpr const char* kWaitingForAd = "正在加载广告…";
  static constexpr const char* kWaitingForTime = "正在获取网络时间…";
  static constexpr const char* kNoTime = "无法获取网络时间";

  // Registers "Start" with the current world's scene manager.
  static void Register();
  // Fills the active scene: the kept-alive ad object, the clock and the status text.
  static void Build();
  // What the start waits for now, as the status text shows it.
  [[nodiscard]] static std::string StatusText();
};

// Keeps the start scene's status text up to date.
class StartStatus : public engine::Behaviour<StartStatus> {
 public:
  void Update() override;
  [[nodiscard]] const std::string& Shown() const { return m_shown; }

 private:
  std::string m_shown;
};

}  // namespace game
