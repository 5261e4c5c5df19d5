/*
 * Compares the time since start with network dates to spot a game clock that runs too fast. Once
 * isInit is set, StartStep sends the first fetch and a first check, then repeats the check on a
 * timer, while Update polls the source for answers. The first readable date becomes the baseline,
 * fixes the allowance and loads the game scene. Later checks measure against that baseline and can
 * only turn m_isServerTrue off.
 */
#include "game/data/timer_check_manager.h"

#include <cmath>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/vocabulary/number_format.h"
#include "game/data/http_date.h"
#include "game/data/http_date_source.h"

namespace game {
namespace {

struct Config {
  std::shared_ptr<INetworkDateSource> source;
  std::function<double()> device;
  std::function<double()> sinceStart;
};

Config& Settings() {
  static Config config;
  return config;
}

double DeviceNow() {
  const auto& f = Settings().device;
  return f ? f() : DeviceLocalSeconds();
}

double SinceStart() {
  const auto& f = Settings().sinceStart;
  return f ? f() : engine::Time::unscaledTimeAsDouble();
}

}  // namespace

void TimerCheckManager::SetDateSource(std::shared_ptr<INetworkDateSource> source) {
  Settings().source = std::move(source);
  // A running clock switches at once; given null, it drops its source and Source() asks
  // DateSource() for the default.
  if (TimerCheckManager* running = Existing()) running->m_source = Settings().source;
}

std::shared_ptr<INetworkDateSource> TimerCheckManager::DateSource() {
  if (!Settings().source) Settings().source = std::make_shared<HttpDateSource>();
  return Settings().source;
}

void TimerCheckManager::SetClocks(std::function<double()> deviceLocalSeconds,
                                  std::function<double()> secondsSinceStart) {
  Settings().device = std::move(deviceLocalSeconds);
  Settings().sinceStart = std::move(secondsSinceStart);
}

INetworkDateSource& TimerCheckManager::Source() {
  if (!m_source) m_source = DateSource();
  return *m_source;
}

std::string TimerCheckManager::SourceText() const {
  const auto source = m_source ? m_source : Settings().source;
  return source ? source->Describe() : std::string(HttpDateSource::kDefaultUrl);
}

double TimerCheckManager::GMT2Local(const std::string& gmt) { return Gmt2LocalSeconds(gmt); }

void TimerCheckManager::Update() {
  if (isGo) Source().Poll();
  StartStep();
}

void TimerCheckManager::StartStep() {
  // isGo is not cleared again here, so later frames stop at this line and no second timer is
  // added.
  if (!isInit || isGo) return;
  isGo = true;
  if (!transform().parent()) engine::Object::DontDestroyOnLoad(gameObject());
  m_isGetServer = false;
  FirstFetch();
  StartServerTime();
  // The call above is the check at 0 s; the timer adds those at 10, 30, 50 s and so on.
  m_checkTimer = InvokeRepeating([this] { StartServerTime(); }, kFirstCheckDelay, kCheckInterval);
}

void TimerCheckManager::FirstFetch() {
  // The answer may arrive after this component is gone; the Ref then yields null and the answer is
  // dropped.
  engine::Ref<TimerCheckManager> self(this);
  Source().Fetch([self](const DateFetch& fetch) {
    if (TimerCheckManager* clock = self.get()) clock->OnFirstFetch(fetch);
  });
}

void TimerCheckManager::OnFirstFetch(const DateFetch& fetch) {
  if (!fetch.completed) {
    m_lastProblem = fetch.error;
    engine::Debug::LogWarning(SourceText() + " : " + fetch.error);
    return;
  }
  if (fetch.date.empty()) {
    m_lastProblem = kNoTime;
    engine::Debug::Log(kNoTime);
    return;
  }
  engine::Debug::Log(SourceText() + " 的 GMT DATE : " + fetch.date);
  const double serverTime = GMT2Local(fetch.date);
  if (!IsReadableDate(serverTime)) {
    ReportUnreadableDate(fetch.date);
    return;
  }
  m_ServerTime = serverTime;
  const double device = DeviceNow();
  m_isGetServer = true;
  // With the device 30 s off the network time, ahead or behind, the allowance is 30 + 100 = 130 s.
  m_allowTime = std::fabs(device - m_ServerTime) + kAllowMargin;
  m_lastProblem.clear();
  engine::SceneManager::LoadScene(kGameScene);
}

void TimerCheckManager::StartServerTime() {
  engine::Ref<TimerCheckManager> self(this);
  Source().Fetch([self](const DateFetch& fetch) {
    if (TimerCheckManager* clock = self.get()) clock->OnCheck(fetch);
  });
}

void TimerCheckManager::OnCheck(const DateFetch& fetch) {
  if (!fetch.completed) {
    CountFailure();
    return;
  }
  // An answer without a date ends the check uncounted, unlike a failed or unreadable one.
  if (fetch.date.empty()) return;
  const double serverTime = GMT2Local(fetch.date);
  if (!IsReadableDate(serverTime)) {
    ReportUnreadableDate(fetch.date);
    CountFailure();
    return;
  }
  curServerTime = serverTime;
  // Without the baseline from OnFirstFetch there is nothing to subtract, so even a readable date
  // counts as a failure.
  if (!m_isGetServer) {
    CountFailure();
    return;
  }
  // With m_ServerTime 1000, a check date of 1060 and 200 s since start, the lead is 200 - 60 = 140
  // s, which exceeds an allowance of 130 s.
  const double lead = SinceStart() - (curServerTime - m_ServerTime);
  if (lead > m_allowTime) {
    m_isServerTrue = false;
    engine::Debug::Log("本地比服务器快" + FormatNumber(lead) + "秒, 超过" + FormatNumber(m_allowTime) + "秒, 判定加速");
  }
}

// A date that does not parse (year 1) is a failed fetch: trusting it would stamp saves with
// year 1 and make the allowance huge.
bool TimerCheckManager::IsReadableDate(double localSeconds) { return localSeconds > kMinDateSeconds; }

void TimerCheckManager::ReportUnreadableDate(const std::string& date) {
  m_lastProblem = "Date header does not parse: " + date;
  engine::Debug::LogWarning(SourceText() + " : " + m_lastProblem);
}

// Failures add up over the run: a good check in between does not lower the count, and the third
// failure clears m_isServerTrue.
void TimerCheckManager::CountFailure() {
  ++m_errorNum;
  if (m_errorNum >= kMaxErrors) m_isServerTrue = false;
}

void TimerCheckManager::OnApplicationPause(bool paused) {
  if (paused) pauseTime = engine::Time::timeAsDouble();
}

}  // namespace game
