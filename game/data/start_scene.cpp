#include "game/data/start_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game {

void StartScene::Register() { engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); }); }

void StartScene::Build() {
  // The first cached ad lets the clock start; every later one only sets the flag again.
  platform::AdSdkManager::instance().SetCachedHook([] { TimerCheckManager::GetInstance().isInit = true; });
  (void)TimerCheckManager::GetInstance();
  if (engine::Object::FindObjectOfType<platform::Ads>(true) == nullptr) {
    engine::GameObject& ads = engine::GameObject::Create("Ads");
    engine::Object::DontDestroyOnLoad(ads);  // its frames advance the ad SDK in every scene
    ads.AddComponent<platform::Ads>();
  }
  if (platform::AdSdkManager::rewardVideoAdLoadSuccess) TimerCheckManager::GetInstance().isInit = true;

  engine::GameObject& canvas = engine::GameObject::Create("StartCanvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  engine::GameObject& status = engine::GameObject::Create(kStatusObject, &canvas.transform());
  status.AddComponent<engine::ui::RectTransform>().StretchToParent(40, 0, 40, 0);
  status.AddComponent<engine::ui::Text>(StatusText(), 28);
  status.AddComponent<StartStatus>();
}

std::string StartScene::StatusText() {
  const TimerCheckManager* clock = TimerCheckManager::Existing();
  if (clock == nullptr || !clock->isInit) return kWaitingForAd;
  if (clock->IsGetServerTime()) return kWaitingForTime;
  const std::string& problem = clock->LastProblem();
  if (problem.empty()) return kWaitingForTime;
  // The first fetch is not repeated: say what failed and where.
  return std::string(kNoTime) + "\n" + clock->SourceText() + "\n" + problem + "\n请检查网络后重新启动游戏";
}

void StartStatus::Update() {
  const std::string text = StartScene::StatusText();
  if (text == m_shown) return;
  m_shown = text;
  if (auto* label = GetComponent<engine::ui::Text>()) label->text = text;
}

}  // namespace game
