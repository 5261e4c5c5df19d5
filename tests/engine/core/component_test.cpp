/*
 * Checks when the timers and routines of a component run, and what ends them. Each test declares
 * its World first, because GameObject::Create and Time are used without naming a world, and then
 * moves the clock with Tick. The tests rely on a new World starting at frame 0 and time 0 with
 * normal time scale. Timer tests count calls or note their times, while routine tests compare log
 * entries stamped with the frame number. Most steps last 0.1 s, so the expected results can be
 * worked out by counting ticks.
 */
#include "engine/core/component.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

// Notes the game time of each call, so a test can check both how many calls were made and when.
struct Ticker : Behaviour<Ticker> {
  std::vector<float> callTimes;
  void Record() { callTimes.push_back(Time::time()); }
};

// Runs 0.1 s frames until the game time reaches `seconds`.
void RunTo(World& world, float seconds) {
  while (Time::time() + 1e-4f < seconds) world.Tick(0.1f);
}

TEST(Component, InvokeRepeatingCallsFirstAfterTheDelayThenEveryInterval) {
  World world;
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  const TimerId id = t.InvokeRepeating([&t] { t.Record(); }, 1.0f, 0.5f);
  EXPECT_NE(id, 0u);
  RunTo(world, 0.9f);
  EXPECT_TRUE(t.callTimes.empty());
  // The last step goes from 2.0 to about 2.1, so the calls due at 1.0, 1.5 and 2.0 are made and
  // the one at 2.5 is not.
  RunTo(world, 2.05f);
  ASSERT_EQ(t.callTimes.size(), 3u);
  // Summing 0.1f many times does not give exact decimals, hence the tolerance.
  EXPECT_NEAR(t.callTimes[0], 1.0f, 1e-4f);
  EXPECT_NEAR(t.callTimes[1], 1.5f, 1e-4f);
  EXPECT_NEAR(t.callTimes[2], 2.0f, 1e-4f);
  EXPECT_TRUE(t.IsInvoking());
  t.CancelInvoke(id);
  RunTo(world, 4.0f);
  EXPECT_EQ(t.callTimes.size(), 3u);
  EXPECT_FALSE(t.IsInvoking());
}

// The number of calls follows the game time that passed, not the number of frames: one long frame
// makes every call that fell due in it, including those at both ends.
TEST(Component, InvokeRepeatingCatchesUpInALongFrame) {
  World world;
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  int calls = 0;
  t.InvokeRepeating([&calls] { ++calls; }, 0.0f, 0.25f);
  world.Tick(1.0f);  // due at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(calls, 5);
}

TEST(Component, InvokeRunsOnceAndFollowsGameTime) {
  World world;
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  int calls = 0;
  t.Invoke([&calls] { ++calls; }, 0.3f);
  // The scale changes after Invoke and still slows the timer, so the delay is measured in game
  // time as it passes. Each tick now adds only 0.05 s.
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);  // 0.25 s of game time
  EXPECT_EQ(calls, 0);
  // Game time reaches 0.75 s, past a second multiple of 0.3, so a timer that wrongly repeated
  // would show here.
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST(Component, TimersEndWhenTheObjectIsDeactivatedOrDestroyed) {
  World world;
  GameObject& go = GameObject::Create("t");
  auto& t = go.AddComponent<Ticker>();
  int calls = 0;
  t.InvokeRepeating([&calls] { ++calls; }, 0.1f, 0.1f);
  world.Tick(0.1f);
  EXPECT_EQ(calls, 1);
  // Switching off and on between two frames is enough to end the timer; becoming active again does
  // not bring it back.
  go.SetActive(false);
  go.SetActive(true);
  world.Tick(0.1f);
  EXPECT_EQ(calls, 1);
  // The object is active again, so this new timer would fire in the next tick if destroying the
  // object did not end it.
  auto& t2 = go.AddComponent<Ticker>();
  t2.InvokeRepeating([&calls] { ++calls; }, 0.1f, 0.1f);
  Object::DestroyImmediate(go);
  world.Tick(0.1f);
  EXPECT_EQ(calls, 1);
}

// Each component's timers are found among many others, also after earlier ones ended.
TEST(Component, TimerCallsAffectOnlyTheirComponentsTimers) {
  World world;
  auto& a = GameObject::Create("a").AddComponent<Ticker>();
  auto& b = GameObject::Create("b").AddComponent<Ticker>();
  int aCalls = 0, bCalls = 0;
  std::vector<TimerId> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(a.InvokeRepeating([&aCalls] { ++aCalls; }, 0.1f, 0.1f));
    b.InvokeRepeating([&bCalls] { ++bCalls; }, 0.1f, 0.1f);
  }
  b.CancelInvoke(ids[1]);  // not b's: ignored
  a.CancelInvoke(ids[1]);
  world.Tick(0.1f);
  // One of a's three timers was cancelled by its owner, so two fire; b's attempt changed nothing,
  // and its own three all fire.
  EXPECT_EQ(aCalls, 2);
  EXPECT_EQ(bCalls, 3);
  a.CancelInvoke(ids[0]);
  a.CancelInvoke(ids[2]);
  EXPECT_FALSE(a.IsInvoking());
  EXPECT_TRUE(b.IsInvoking());
  world.Tick(0.1f);  // a's ended timers are dropped here
  a.Invoke([&aCalls] { ++aCalls; }, 0.1f);
  EXPECT_TRUE(a.IsInvoking());
  // Deactivation ends the pending call at once, before another tick, so aCalls stays at 2.
  a.gameObject().SetActive(false);
  EXPECT_FALSE(a.IsInvoking());
  world.Tick(0.1f);
  EXPECT_EQ(aCalls, 2);
  // Three timers of b over three ticks give 9 calls, unaffected by a's cancelled timers.
  EXPECT_EQ(bCalls, 9);
}

// Frames in which no timer is due are passed over; a timer added or ended meanwhile still counts.
TEST(Component, TimersAddedOrEndedWhileNoneIsDueTakeEffect) {
  World world;
  auto& t = GameObject::Create("t").AddComponent<Ticker>();
  int far = 0, near = 0;
  const TimerId farId = t.Invoke([&far] { ++far; }, 5.0f);
  RunTo(world, 1.0f);
  // This timer is due at about 1.2 s, well before the 5 s one that was the next due until now, so
  // a remembered next due time has to move forward.
  t.Invoke([&near] { ++near; }, 0.2f);
  RunTo(world, 1.3f);
  EXPECT_EQ(near, 1);
  t.CancelInvoke(farId);
  world.Tick(0.1f);
  EXPECT_FALSE(t.IsInvoking());
  // Runs beyond 5 s to show that the cancelled timer does not fire at its old time.
  RunTo(world, 6.0f);
  EXPECT_EQ(far, 0);
}

// Routines ---------------------------------------------------------------------------------

struct Walker : Behaviour<Walker> {
  std::vector<std::string> log;
  // Each entry carries the frame in which that part of the body ran. The two waits in a row show
  // that a resumed routine stops again at its next wait.
  Routine Wait(float seconds) {
    log.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{seconds};
    log.push_back("after-seconds@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("next-frame@" + std::to_string(Time::frameCount()));
  }
  Routine Real(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
  // The predicate reads the flag through the pointer in later frames, so the caller's bool must
  // live as long as the routine waits.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  // Waits first, so the exception leaves through a later Tick and not through StartCoroutine.
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

TEST(Component, RoutineRunsToItsFirstWaitThenResumesByGameTimeAndFrames) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  world.Tick(0.1f);  // frame 1, t=0.1
  // The wait starts at t = 0.1 and is due at 0.35. The ticks reach 0.2, 0.3 and 0.4, so it resumes
  // in frame 4.
  w.StartCoroutine(w.Wait(0.25f));
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin@1"}));
  world.Tick(0.1f);  // t=0.2
  world.Tick(0.1f);  // t=0.3
  EXPECT_EQ(w.log.size(), 1u);
  world.Tick(0.1f);  // t=0.4 >= 0.35
  world.Tick(0.1f);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin@1", "after-seconds@4", "next-frame@5"}));
}

TEST(Component, WaitOfZeroStillWaitsForTheNextFrame) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  w.StartCoroutine(w.Wait(0.0f));
  world.Tick(0.1f);
  // The zero wait ends in frame 1, but the NextFrame after it does not end in that same frame, so
  // there is no third entry.
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin@0", "after-seconds@1"}));
}

TEST(Component, RealtimeWaitIgnoresTimeScale) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  Time::SetTimeScale(0.0f);
  w.StartCoroutine(w.Real(0.3f));
  w.StartCoroutine(w.Wait(0.1f));
  for (int i = 0; i < 4; ++i) world.Tick(0.1f);
  // Real logs nothing before its wait, so begin@0 comes from Wait, which never continues because
  // game time stands still. Three real steps of 0.1 s end the other wait in frame 3.
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin@0", "real@3"}));
}

TEST(Component, WaitUntilResumesWhenThePredicateHolds) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  bool flag = false;
  w.StartCoroutine(w.Until(&flag));
  world.Tick(0.1f);
  world.Tick(0.1f);
  flag = true;
  world.Tick(0.1f);
  EXPECT_EQ(w.log, (std::vector<std::string>{"until@3"}));
}

TEST(Component, RoutinesStopWhenDisabledStoppedOrDestroyed) {
  World world;
  GameObject& go = GameObject::Create("w");
  auto& w = go.AddComponent<Walker>();
  w.StartCoroutine(w.Forever());
  world.Tick(0.1f);
  // One entry comes from StartCoroutine, which runs the body up to its first wait, and one from
  // the tick.
  EXPECT_EQ(w.log.size(), 2u);
  w.SetEnabled(false);
  w.SetEnabled(true);
  world.Tick(0.1f);
  EXPECT_EQ(w.log.size(), 2u);

  const RoutineHandle h = w.StartCoroutine(w.Forever());
  EXPECT_TRUE(h.valid());
  world.Tick(0.1f);
  EXPECT_EQ(w.log.size(), 4u);
  w.StopCoroutine(h);
  world.Tick(0.1f);
  EXPECT_EQ(w.log.size(), 4u);

  w.StartCoroutine(w.Forever());
  // Taken before Destroy, so the test can see the object go without using a dangling reference.
  Ref<GameObject> ref(go);
  Object::Destroy(go);
  world.Tick(0.1f);  // destroyed at the end of this frame; the routine still ran in it
  EXPECT_FALSE(ref);
  world.Tick(0.1f);  // must not touch the freed component
}

// Entries added from inside a timer's call or a routine's step (many, so the lists grow) leave
// the running entry intact.
TEST(Component, TimersAndRoutinesMayStartManyMoreFromTheirOwnCall) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  int spawnedCalls = 0, repeats = 0;
  w.InvokeRepeating(
      [&] {
        // Only the first call adds timers. They are due one tick later, when this timer runs its
        // second and last counted call.
        if (++repeats > 1) return;
        for (int i = 0; i < 200; ++i) w.Invoke([&spawnedCalls] { ++spawnedCalls; }, 0.1f);
      },
      0.1f, 0.1f);
  struct Spawner {
    // A static function with parameters keeps its own copies of w and depth across the wait; the
    // captures of a coroutine lambda would live only as long as the lambda object. Depth 1 starts
    // nothing further, which ends the recursion.
    static Routine Run(Walker* w, int depth) {
      if (depth == 0)
        for (int i = 0; i < 200; ++i) w->StartCoroutine(Run(w, 1));
      w->log.push_back("step");
      co_await NextFrame{};
      w->log.push_back("resumed");
    }
  };
  w.StartCoroutine(Spawner::Run(&w, 0));
  // The 200 inner routines and the outer one have each run up to their first wait, giving 201
  // entries before any tick.
  EXPECT_EQ(w.log.size(), 201u);
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_EQ(repeats, 2);
  EXPECT_EQ(spawnedCalls, 200);
  EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "resumed"), 201);
}

// Frames in which every routine waits for a later time are passed over; routines started or
// stopped meanwhile, and waits of other kinds, still count.
TEST(Component, RoutinesStartedOrStoppedWhileAllWaitTakeEffect) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  w.StartCoroutine(w.Wait(5.0f));
  RunTo(world, 1.0f);
  w.StartCoroutine(w.Forever());
  world.Tick(0.1f);
  world.Tick(0.1f);
  // One entry at the start and one for each of the two ticks, even though the other routine is
  // still waiting for its 5 s.
  EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "tick"), 3);
  w.StopAllCoroutines();  // the 5 s wait too
  bool flag = false;
  w.StartCoroutine(w.Until(&flag));
  world.Tick(0.1f);
  flag = true;
  world.Tick(0.1f);
  EXPECT_EQ(w.log.back(), "until@" + std::to_string(Time::frameCount()));
  // Goes past the end of the stopped 5 s wait, so a routine that was wrongly kept would log its
  // "after-seconds" entry.
  RunTo(world, 7.0f);
  EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "tick"), 3);
  EXPECT_EQ(std::count_if(w.log.begin(), w.log.end(), [](const std::string& l) { return l.starts_with("after"); }), 0);
}

TEST(Component, StartCoroutineOnAnInactiveComponentDoesNothing) {
  World world;
  GameObject& go = GameObject::Create("w");
  auto& w = go.AddComponent<Walker>();
  go.SetActive(false);
  EXPECT_FALSE(w.StartCoroutine(w.Forever()).valid());
  // Forever logs before its first wait, so an empty log proves that no part of the body ran.
  EXPECT_TRUE(w.log.empty());
}

TEST(Component, ExceptionInARoutineReachesTheCaller) {
  World world;
  auto& w = GameObject::Create("w").AddComponent<Walker>();
  w.StartCoroutine(w.Throws());
  EXPECT_THROW(world.Tick(0.1f), std::runtime_error);
  world.Tick(0.1f);  // the failed routine is gone
}

// A pooled object coming back: Start again at the next frame, no update of any kind before it.
TEST(Component, StartAgainNextFrameRunsStartAgainBeforeAnyUpdate) {
  World world;
  auto journal = std::make_shared<testing::Journal>();
  GameObject& go = GameObject::Create("pooled");
  auto& r = go.AddComponent<testing::Recorder>(journal);
  world.Tick(0.02f);  // Start@1, one physics step
  go.SetActive(false);
  go.SetActive(true);
  r.StartAgainNextFrame();
  // The counts are read after the object is active again, so the checks below measure just the
  // next tick.
  const int updates = r.updates;
  const int fixed = r.fixedUpdates;
  r.logUpdates = true;
  // Drops the entries made so far, so front() is the first callback of the coming tick.
  journal->clear();
  world.Tick(0.02f);
  EXPECT_EQ(journal->front(), "r:Start@2");
  EXPECT_EQ(r.updates, updates + 1);
  EXPECT_EQ(r.fixedUpdates, fixed + 1);  // after the Start of this frame
  // This time the object was not switched off and on: the request alone is enough to get another
  // Start.
  r.StartAgainNextFrame();
  journal->clear();
  world.Tick(0.02f);
  EXPECT_EQ(*journal, (testing::Journal{"r:Start@3", "r:Update@3", "r:LateUpdate@3"}));
}

}  // namespace
}  // namespace engine
