/*
 * Builds the start screen and keeps its text in step with the wait for a first ad and then for the
 * network time. Build wires the ad hook to the clock's isInit flag and creates the label together
 * with a StartStatus. StartStatus::Update measures the wait each frame and asks StatusText for the
 * words, while StillWaitingReport describes the same states for a log. The clock in
 * TimerCheckManager is the shared state that all of them read.
 */
#include "game/data/start_scene.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game {

void StartScene::Register() {
  engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); });
}

void StartScene::Build() {
  // The first cached ad lets the clock start; every later one only sets the flag again.
  platform::AdSdkManager::instance().SetCachedHook([] { TimerCheckManager::GetInstance().isInit = true; });
  (void)TimerCheckManager::GetInstance();
  // The ads object outlives scene changes, so building this scene again must find the existing one
  // and not add a second.
  if (engine::Object::FindObjectOfType<platform::Ads>(true) == nullptr) {
    engine::GameObject& ads = engine::GameObject::Create("Ads");
    engine::Object::DontDestroyOnLoad(ads);  // its frames advance the ad SDK in every scene
    ads.AddComponent<platform::Ads>();
  }
  // Covers an ad that finished loading before the hook above was installed. Checking after
  // installing leaves no gap between the two.
  if (platform::AdSdkManager::rewardVideoAdLoadSuccess) TimerCheckManager::GetInstance().isInit = true;

  engine::GameObject& canvas = engine::GameObject::Create("StartCanvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  engine::GameObject& status = engine::GameObject::Create(kStatusObject, &canvas.transform());
  status.AddComponent<engine::ui::RectTransform>().StretchToParent(40, 0, 40, 0);
  // The text must sit on the same object as StartStatus, whose Update looks it up with
  // GetComponent.
  status.AddComponent<engine::ui::Text>(StatusText(), 26);
  status.AddComponent<StartStatus>();
}

namespace {

// The cast drops the fraction, so 12.9 shows as 12.
std::string WaitedText(double seconds) { return "等待 " + std::to_string(static_cast<long long>(seconds)) + " 秒"; }

}  // namespace

std::string StartScene::StatusText(double waitedSeconds) {
  const TimerCheckManager* clock = TimerCheckManager::Existing();
  // The order of these checks decides the message: no ad yet, then time received, then still
  // waiting, then failed. A missing clock reads as waiting for the ad.
  if (clock == nullptr || !clock->isInit) return kWaitingForAd;
  if (clock->IsGetServerTime()) return kWaitingForTime;  // the game scene is loading
  const std::string& problem = clock->LastProblem();
  if (problem.empty()) {
    std::string text = std::string(kWaitingForTime) + "\n已" + WaitedText(waitedSeconds);
    // A wait that has become long also names the time source and the way out.
    if (waitedSeconds >= kSlowSeconds) text += "\n" + clock->SourceText() + "\n\n" + kWayOut;
    return text;
  }
  // The first fetch is not repeated: say what failed and where, and the ways out.
  return std::string(kNoTime) + "\n" + clock->SourceText() + "\n" + problem + "\n已放弃，共" +
         WaitedText(waitedSeconds) + "\n\n" + kWayOut + "\n\n请检查网络后重新启动游戏";
}

std::string StartScene::StillWaitingReport() {
  const TimerCheckManager* clock = TimerCheckManager::Existing();
  // The empty string means there is nothing to report: no clock exists, or the time has arrived.
  if (clock == nullptr || clock->IsGetServerTime()) return {};
  const auto* status = engine::Object::FindObjectOfType<StartStatus>();
  // Without a StartStatus the wait is reported as 0 seconds.
  const long long waited = status ? static_cast<long long>(status->WaitedSeconds()) : 0;
  const std::string what = !clock->isInit ? "before the first ad was loaded"
                           : clock->LastProblem().empty()
                               ? "while waiting for the network time from " + clock->SourceText()
                               : "after the network time from " + clock->SourceText() + " failed";
  return "The game ended in the start screen " + what + " (waited " + std::to_string(waited) + " s); " + kWayOutLog +
         ".";
}

double StartStatus::WaitedSeconds() const {
  // Negative values mean "not set" for both marks. Once the wait is given up its length freezes:
  // started at 5 and given up at 12, it stays 7.
  if (m_waitStart < 0.0) return 0.0;
  const double end = m_gaveUpAt >= 0.0 ? m_gaveUpAt : engine::Time::unscaledTimeAsDouble();
  return end - m_waitStart;
}

void StartStatus::LogWayOutOnce(const std::string& why) {
  // One warning per StartStatus, whichever cause comes first; a failure that follows a slow-answer
  // warning is not logged again.
  if (m_loggedWayOut) return;
  m_loggedWayOut = true;
  engine::Debug::LogWarning("Network time: " + why + "; " + StartScene::kWayOutLog + ".");
}

void StartStatus::Update() {
  const TimerCheckManager* clock = TimerCheckManager::Existing();
  const double now = engine::Time::unscaledTimeAsDouble();
  if (clock != nullptr && clock->isGo && !clock->IsGetServerTime()) {
    // The wait counts from the first frame that sees the clock running without a time, not from
    // when the scene was built. It must be set before WaitedSeconds is used below.
    if (m_waitStart < 0.0) m_waitStart = now;
    // m_gaveUpAt is set only once, so the moment of failure does not move while later frames still
    // see the same problem.
    if (m_gaveUpAt < 0.0 && !clock->LastProblem().empty()) {
      m_gaveUpAt = now;
      LogWayOutOnce("the first fetch from " + clock->SourceText() + " failed (" + clock->LastProblem() +
                    "), the game stays in the start screen");
    } else if (m_gaveUpAt < 0.0 && WaitedSeconds() >= StartScene::kSlowSeconds) {
      LogWayOutOnce("no answer from " + clock->SourceText() + " after " +
                    std::to_string(static_cast<int>(StartScene::kSlowSeconds)) + " s, still trying");
    }
  }
  const std::string text = StartScene::StatusText(WaitedSeconds());
  // The text carries whole seconds, so most frames produce the same string and leave the label
  // alone.
  if (text == m_shown) return;
  m_shown = text;
  if (auto* label = GetComponent<engine::ui::Text>()) label->text = text;
}

}  // namespace game
