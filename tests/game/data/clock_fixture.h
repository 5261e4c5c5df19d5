#pragma once
// The network clock against a local HTTP server: a fresh world with a "Game" scene, the clock's
// source asking 127.0.0.1 (completions handed over in request order, or in the order a test
// releases them), scripted device and game clocks, and a capture of the engine log.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/data/http_date_source.h"
#include "game/data/timer_check_manager.h"
#include "local_server.h"

namespace game::testing {

// Delivers the inner source's completions in the order the fetches were made, or, when manual,
// only those the test releases.
class OrderedSource final : public INetworkDateSource {
 public:
  explicit OrderedSource(std::shared_ptr<INetworkDateSource> inner) : inner_(std::move(inner)) {}
  void Fetch(Completion done) override {
    const int index = made_++;
    waiting_[index] = std::move(done);
    inner_->Fetch([this, index](const DateFetch& f) { arrived_[index] = f; });
  }
  void Poll() override {
    inner_->Poll();
    if (manual_) {
      for (auto it = released_.begin(); it != released_.end();) {
        if (Deliver(*it)) {
          it = released_.erase(it);
        } else {
          ++it;
        }
      }
      return;
    }
    while (Deliver(next_)) ++next_;
  }
  [[nodiscard]] std::string Describe() const override { return inner_->Describe(); }

  void SetManual() { manual_ = true; }
  void Release(int index) { released_.push_back(index); }
  [[nodiscard]] int Made() const { return made_; }
  [[nodiscard]] int Delivered() const { return delivered_; }

 private:
  bool Deliver(int index) {
    auto a = arrived_.find(index);
    auto w = waiting_.find(index);
    if (a == arrived_.end() || w == waiting_.end()) return false;
    const DateFetch f = a->second;
    Completion done = std::move(w->second);
    arrived_.erase(a);
    waiting_.erase(w);
    ++delivered_;
    if (done) done(f);
    return true;
  }

  std::shared_ptr<INetworkDateSource> inner_;
  std::map<int, Completion> waiting_;
  std::map<int, DateFetch> arrived_;
  std::vector<int> released_;
  bool manual_ = false;
  int made_ = 0;
  int next_ = 0;
  int delivered_ = 0;
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    local_.server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      std::lock_guard lock(lock_);
      res.status = status_;
      if (!date_.empty()) res.set_header("Date", date_);
      res.set_content("ok", "text/plain");
    });
    ASSERT_TRUE(local_.Start());
    source_ = std::make_shared<OrderedSource>(std::make_shared<HttpDateSource>(local_.Url()));
    TimerCheckManager::SetDateSource(source_);
    TimerCheckManager::SetClocks([this] { return device_; }, [this] { return sinceStart_; });
    world_ = std::make_unique<engine::World>();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    log_ = std::make_unique<engine::LogCapture>();
  }

  void TearDown() override {
    world_.reset();
    TimerCheckManager::SetDateSource(nullptr);
    TimerCheckManager::SetClocks({}, {});
    source_.reset();
    local_.Stop();
  }

  void ServeDate(std::string date, int status = 200) {
    std::lock_guard lock(lock_);
    date_ = std::move(date);
    status_ = status;
  }

  static TimerCheckManager& clock() { return TimerCheckManager::GetInstance(); }

  // Short frames until `done` holds; false after about five seconds.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2500; ++i) {
      if (done()) return true;
      world_->Tick(0.001f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  // Sets isInit and waits until the first fetch and the first check have been handed over.
  void StartAndWait() {
    clock().isInit = true;
    ASSERT_TRUE(PumpUntil([this] { return source_->Delivered() >= 2; }));
  }
  // One periodic check, waited for.
  void CheckAndWait() {
    const int before = source_->Delivered();
    clock().StartServerTime();
    ASSERT_TRUE(PumpUntil([&] { return source_->Delivered() > before; }));
  }

  platform::testing::LocalServer local_;
  std::shared_ptr<OrderedSource> source_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::LogCapture> log_;
  std::atomic<int> requests_{0};
  std::mutex lock_;
  std::string date_;
  int status_ = 200;
  double device_ = 0.0;
  double sinceStart_ = 0.0;
};

}  // namespace game::testing
