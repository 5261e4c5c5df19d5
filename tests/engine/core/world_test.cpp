/*
 * Fixes the order in which a World drives component callbacks, destruction, time and systems.
 * Adding a component to an active object wakes and enables it on the spot. Tick then advances
 * time, runs outstanding Start calls ahead of Update and LateUpdate, fits in the fixed steps that
 * are due, and removes destroyed objects at the end. Journal lines end in the frame count, which
 * is 0 before the first tick. Passes visit components in creation order, so the order of the
 * Create calls matters in these tests.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

constexpr float kFrame = 1.0f / 60.0f;

TEST(World, CallsAwakeAndOnEnableAtOnceAndStartAtTheNextFrameBeforeUpdate) {
  World world;
  auto journal = std::make_shared<Journal>();
  world.Tick(kFrame);  // frame 1
  auto& r = GameObject::Create("a").AddComponent<Recorder>(journal);
  r.logUpdates = true;
  EXPECT_EQ(*journal, (Journal{"r:Awake@1", "r:OnEnable@1"}));
  world.Tick(kFrame);  // frame 2
  EXPECT_EQ(*journal, (Journal{"r:Awake@1", "r:OnEnable@1", "r:Start@2", "r:Update@2", "r:LateUpdate@2"}));
}

TEST(World, ComponentCreatedDuringUpdateStartsInTheFollowingFrame) {
  World world;
  auto journal = std::make_shared<Journal>();
  struct Spawner : Behaviour<Spawner> {
    std::shared_ptr<Journal> journal;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      GameObject::Create("child").AddComponent<Recorder>(journal, "child");
    }
  };
  GameObject::Create("s").AddComponent<Spawner>().journal = journal;
  world.Tick(kFrame);  // spawner starts, updates, spawns in frame 1
  world.Tick(kFrame);
  // Created during the Update pass, the child wakes at once but misses the rest of frame 1, Start
  // included.
  EXPECT_EQ(*journal, (Journal{"child:Awake@1", "child:OnEnable@1", "child:Start@2"}));
}

TEST(World, DestroyTakesEffectAtTheEndOfTheFrame) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& victim = GameObject::Create("victim");
  auto& rec = victim.AddComponent<Recorder>(journal, "v");
  GameObject& child = GameObject::Create("child", &victim.transform());
  Ref<GameObject> victimRef(victim);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recRef(rec);
  world.Tick(kFrame);

  struct Killer : Behaviour<Killer> {
    Ref<GameObject> target;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      if (!target) return;
      Destroy(target.get());
      // Destroy waits for the end of the frame, so the reference still tests true here and turns
      // false once the frame is over.
      sawTargetAfterDestroy = static_cast<bool>(target);
      target.Reset();
    }
  };
  auto& killer = GameObject::Create("killer").AddComponent<Killer>();
  killer.target = victimRef;
  world.Tick(kFrame);  // killer starts and destroys in its Update
  EXPECT_TRUE(killer.sawTargetAfterDestroy);
  EXPECT_FALSE(victimRef);
  // Destroying an object takes its children and components with it, though just the parent was
  // passed to Destroy.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  // The victim was created before the killer, so it still had its Update of that frame.
  EXPECT_EQ(journal->back(), "v:OnDestroy@2");
  EXPECT_EQ((*journal)[journal->size() - 2], "v:OnDisable@2");
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST(World, ObjectDestroyedEarlyInAFrameStillGetsThatFramesCallbacks) {
  World world;
  auto journal = std::make_shared<Journal>();
  struct Killer : Behaviour<Killer> {
    Ref<GameObject> target;
    void Update() override { Destroy(target.get()); }
  };
  // Created first, so its Update runs before the victim's and the destroy request comes ahead of
  // the victim's Update.
  auto& killer = GameObject::Create("killer").AddComponent<Killer>();
  GameObject& victim = GameObject::Create("victim");
  auto& rec = victim.AddComponent<Recorder>(journal);
  rec.logUpdates = true;
  killer.target = Ref<GameObject>(victim);
  Ref<GameObject> ref(victim);
  world.Tick(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(*journal, (Journal{"r:Awake@0", "r:OnEnable@0", "r:Start@1", "r:Update@1", "r:LateUpdate@1",
                               "r:OnDisable@1", "r:OnDestroy@1"}));
}

TEST(World, DestroyWithDelayWaitsForGameTime) {
  World world;
  GameObject& go = GameObject::Create("go");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 0.5f);
  int frames = 0;
  while (ref && frames < 100) {
    world.Tick(0.1f);
    ++frames;
  }
  // Five ticks of 0.1 s reach the 0.5 s delay, and the object is gone when the fifth Tick returns.
  EXPECT_EQ(frames, 5);
}

TEST(World, DestroyComponentRemovesOnlyThatComponent) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& go = GameObject::Create("go");
  auto& a = go.AddComponent<Recorder>(journal, "a");
  go.AddComponent<Recorder>(journal, "b");
  Ref<Recorder> ra(a);
  Object::Destroy(a);
  world.Tick(kFrame);
  EXPECT_FALSE(ra);
  ASSERT_EQ(go.componentCount(), 1u);
  EXPECT_NE(go.GetComponent<Recorder>(), nullptr);
}

TEST(World, DestroyImmediateRemovesAtOnce) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& go = GameObject::Create("go");
  go.AddComponent<Recorder>(journal);
  Ref<GameObject> ref(go);
  Object::DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal->back(), "r:OnDestroy@0");
  EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST(World, OnEnableAndOnDisableRunOnEveryActivationChange) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.AddComponent<Recorder>(journal);
  journal->clear();
  parent.SetActive(false);
  parent.SetActive(true);
  child.SetActive(false);
  child.SetActive(false);  // no change, no callback
  child.SetActive(true);
  // One pair comes from the parent and one from the child. Awake is absent because the component
  // was woken before the journal was cleared and is not woken again.
  EXPECT_EQ(*journal, (Journal{"r:OnDisable@0", "r:OnEnable@0", "r:OnDisable@0", "r:OnEnable@0"}));
}

// A component that deactivates its object from OnEnable: the components after it on that
// object (already woken) get no OnEnable, and those below it are not woken.
TEST(World, ActivationNoticesACallbackThatDeactivatesTheObject) {
  World world;
  auto journal = std::make_shared<Journal>();
  struct Shy : Behaviour<Shy> {
    bool hide = false;
    void OnEnable() override {
      if (hide) gameObject().SetActive(false);
    }
  };
  GameObject& go = GameObject::Create("go");
  go.SetActive(false);
  // The flag has to be set while the object is inactive, since OnEnable reads it as soon as
  // activation reaches the component.
  go.AddComponent<Shy>().hide = true;
  go.AddComponent<Recorder>(journal, "same");
  GameObject::Create("child", &go.transform()).AddComponent<Recorder>(journal, "child");
  go.SetActive(true);
  EXPECT_FALSE(go.activeSelf());
  // Waking runs over an object's components before enabling starts, which is why "same" has an
  // Awake line and nothing else.
  EXPECT_EQ(*journal, (Journal{"same:Awake@0"}));
}

TEST(World, ComponentOnInactiveObjectWakesOnFirstActivation) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& go = GameObject::Create("go");
  go.SetActive(false);
  auto& rec = go.AddComponent<Recorder>(journal);
  world.Tick(kFrame);
  EXPECT_TRUE(journal->empty());
  go.SetActive(true);
  world.Tick(kFrame);
  // Frame 1 passed while the object was inactive, so Awake and OnEnable carry the count at
  // activation, and Start and the single Update fall in frame 2.
  EXPECT_EQ(*journal, (Journal{"r:Awake@1", "r:OnEnable@1", "r:Start@2"}));
  EXPECT_EQ(rec.updates, 1);
}

TEST(World, DisabledComponentGetsNoUpdates) {
  World world;
  auto journal = std::make_shared<Journal>();
  auto& rec = GameObject::Create("go").AddComponent<Recorder>(journal);
  world.Tick(kFrame);
  rec.SetEnabled(false);
  world.Tick(kFrame);
  rec.SetEnabled(true);
  world.Tick(kFrame);
  // The updates are those of frames 1 and 3. The re-enable falls between ticks, when the count
  // still reads 2, and takes effect at once.
  EXPECT_EQ(rec.updates, 2);
  EXPECT_EQ(std::count(journal->begin(), journal->end(), "r:OnEnable@2"), 1);
}

// Each pass calls only the components overriding its callback, in creation order, also after
// removals have been compacted away and with components added or removed during the pass.
TEST(World, PassesFollowCreationOrderAcrossRemovalsAndChangesDuringThePass) {
  World world;
  auto journal = std::make_shared<Journal>();
  // Overrides LateUpdate alone, so it shows up between "a" and "c" in the late pass and leaves no
  // mark in the update pass.
  struct Late : Behaviour<Late> {
    std::shared_ptr<Journal> journal;
    void LateUpdate() override { journal->push_back("late"); }
  };
  struct Meddler : Behaviour<Meddler> {
    std::shared_ptr<Journal> journal;
    Ref<GameObject> victim;
    bool spawned = false;
    void Update() override {
      journal->push_back("meddler:Update");
      // The victim is created later than this component, so its Update is still due at this moment
      // and must be skipped. In later frames the reference is false, which keeps this from running
      // twice.
      if (victim) Object::DestroyImmediate(victim.get());
      if (!spawned) {
        spawned = true;
        auto& r = GameObject::Create("new").AddComponent<Recorder>(journal, "new");
        r.logUpdates = true;
      }
    }
  };
  auto make = [&](const char* label) -> Recorder& {
    auto& r = GameObject::Create(label).AddComponent<Recorder>(journal, label);
    r.logUpdates = true;
    return r;
  };
  make("a");
  Ref<GameObject> b(make("b").gameObject());
  GameObject::Create("late").AddComponent<Late>().journal = journal;
  make("c");
  world.Tick(kFrame);
  Object::Destroy(b.get());
  world.Tick(kFrame);  // b is removed at the end of this frame
  auto& m = GameObject::Create("m").AddComponent<Meddler>();
  m.journal = journal;
  make("d");
  Ref<GameObject> e(make("e").gameObject());
  m.victim = e;
  journal->clear();
  world.Tick(kFrame);  // m removes e (not yet called) and makes "new" during Update
  // Both Start calls come before the first Update. "e" is disabled and destroyed in the middle of
  // the pass and gets no Update, while "new" is woken at once but waits for frame 4 to start.
  // Neither appears in LateUpdate.
  EXPECT_EQ(*journal, (Journal{"d:Start@3", "e:Start@3", "a:Update@3", "c:Update@3", "meddler:Update", "e:OnDisable@3",
                               "e:OnDestroy@3", "new:Awake@3", "new:OnEnable@3", "d:Update@3", "a:LateUpdate@3", "late",
                               "c:LateUpdate@3", "d:LateUpdate@3"}));
  journal->clear();
  world.Tick(kFrame);
  // "new" starts ahead of the updates and then takes the last place in both passes, as the newest
  // component.
  EXPECT_EQ(*journal,
            (Journal{"new:Start@4", "a:Update@4", "c:Update@4", "meddler:Update", "d:Update@4", "new:Update@4",
                     "a:LateUpdate@4", "late", "c:LateUpdate@4", "d:LateUpdate@4", "new:LateUpdate@4"}));
}

TEST(World, ComponentEnabledOrDisabledEarlierInAPassIsCalledOrSkippedInIt) {
  World world;
  auto journal = std::make_shared<Journal>();
  struct Switch : Behaviour<Switch> {
    Ref<Recorder> on, off;
    void Update() override {
      if (on) on->SetEnabled(true);
      if (off) off->SetEnabled(false);
    }
  };
  auto& sw = GameObject::Create("switch").AddComponent<Switch>();
  auto& later = GameObject::Create("later").AddComponent<Recorder>(journal, "later");
  auto& other = GameObject::Create("other").AddComponent<Recorder>(journal, "other");
  world.Tick(kFrame);
  later.SetEnabled(false);
  sw.on = Ref<Recorder>(later);
  sw.off = Ref<Recorder>(other);
  world.Tick(kFrame);
  // later is enabled again before its turn in frame 2, so it updates in both frames. other is
  // switched off before its turn and keeps the 1 from frame 1.
  EXPECT_EQ(later.updates, 2);
  EXPECT_EQ(other.updates, 1);
}

// The two vectors run in parallel: frames holds the time passed to each Tick and stepsPerFrame the
// fixed steps expected from it.
struct StepCase {
  std::vector<float> frames;
  std::vector<int> stepsPerFrame;
};

class WorldFixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(WorldFixedSteps, CountsPhysicsStepsFromAccumulatedFrameTime) {
  World world;
  auto journal = std::make_shared<Journal>();
  auto& rec = GameObject::Create("go").AddComponent<Recorder>(journal);
  std::vector<int> steps;
  int before = 0;
  for (float dt : GetParam().frames) {
    world.Tick(dt);
    steps.push_back(world.fixedStepsLastFrame());
    // The world's own step count is checked against the callbacks received, so a step that was
    // counted but not delivered would fail here.
    EXPECT_EQ(rec.fixedUpdates - before, world.fixedStepsLastFrame());
    before = rec.fixedUpdates;
  }
  EXPECT_EQ(steps, GetParam().stepsPerFrame);
}

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, in place
// of a dump of the struct's bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.frames.size() << " frames"; }

// With 1/60 s frames and a 0.02 s step, the first frame holds 0.0167 s and runs none. The second
// reaches 0.0333 s, runs one and carries 0.0133 s. The carry shrinks by 0.0033 s a frame until the
// sixth uses it up, so the seventh starts from nothing and runs none. After the capped 2 s frame
// the next one gives 1, which shows that the backlog was not carried.
INSTANTIATE_TEST_SUITE_P(Runs, WorldFixedSteps,
                         ::testing::Values(
                             // 1/60 s frames: six frames hold 0.1 s, five steps.
                             StepCase{{kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame}, {0, 1, 1, 1, 1, 1, 0}},
                             // Exactly one step per 0.02 s frame, none lost to rounding.
                             StepCase{{0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, {1, 1, 1, 1, 1}},
                             // A long frame runs several steps; the remainder carries.
                             StepCase{{0.05f, 0.01f}, {2, 1}},
                             // A huge frame is capped and the extra steps are dropped.
                             StepCase{{2.0f, 0.02f}, {World::kMaxFixedStepsPerFrame, 1}},
                             StepCase{{0.0f, 0.019f, 0.001f}, {0, 0, 1}}));

TEST(World, TimeScaleScalesGameTimeAndPhysicsSteps) {
  World world;
  Time::SetTimeScale(2.0f);
  world.Tick(0.02f);
  // Doubling makes 0.04 s of game time out of a 0.02 s frame, and that holds two steps.
  EXPECT_EQ(world.fixedStepsLastFrame(), 2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.04f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  Time::SetTimeScale(0.0f);
  world.Tick(0.02f);
  EXPECT_EQ(world.fixedStepsLastFrame(), 0);
  // Game time stays at the 0.04 s of the first frame, while the unscaled clock has added 0.02 s
  // twice.
  EXPECT_FLOAT_EQ(Time::time(), 0.04f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.04f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.04f);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST(World, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
  World world;
  struct Probe : Behaviour<Probe> {
    float seen = -1.0f;
    bool inStep = false;
    void FixedUpdate() override {
      seen = Time::deltaTime();
      inStep = Time::inFixedTimeStep();
    }
  };
  auto& p = GameObject::Create("p").AddComponent<Probe>();
  world.Tick(0.1f);
  // During a step deltaTime reads the step length, and after the tick it is back to the frame's
  // 0.1 s.
  EXPECT_FLOAT_EQ(p.seen, 0.02f);
  EXPECT_TRUE(p.inStep);
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

TEST(World, FindsComponentsOfATypeInLoadedScenes) {
  World world;
  auto journal = std::make_shared<Journal>();
  struct Other : Behaviour<Other> {};
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  GameObject& a = GameObject::Create("a");
  auto& ra = GameObject::Create("a1", &a.transform()).AddComponent<Recorder>(journal);
  GameObject& b = GameObject::Create("b");
  b.AddComponent<Recorder>(journal);
  b.SetActive(false);
  GameObject& t = GameObject::CreateTemplate("template");
  t.AddComponent<Recorder>(journal);
  GameObject::Create("o").AddComponent<Other>();
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), &ra);
  EXPECT_EQ(Object::CountObjectsOfType<Recorder>(), 1u);
  EXPECT_EQ(Object::CountObjectsOfType<Recorder>(true), 2u);  // templates are never counted
  GameObject& kept = GameObject::Create("kept");
  kept.AddComponent<Recorder>(journal);
  Object::DontDestroyOnLoad(kept);
  EXPECT_EQ(Object::CountObjectsOfType<Recorder>(), 2u);
  // Asking for the base type counts a1's recorder, the Other and the kept recorder. Transforms are
  // not included.
  EXPECT_EQ(Object::CountObjectsOfType<Component>(), 3u);
}

TEST(World, SystemsAreMadeOnceAndCalledInTheirPhases) {
  World world;
  struct Log : WorldSystem {
    // The first Service<Log>() call builds the system from its World, so a system needs a
    // constructor that takes one.
    explicit Log(World&) {}
    std::vector<std::string> calls;
    void BeginFrame() override { calls.push_back("begin"); }
    void FixedStep() override { calls.push_back("fixed"); }
    void AnimationStep() override { calls.push_back("anim"); }
    void EndFrame() override { calls.push_back("end"); }
  };
  Log& log = world.Service<Log>();
  EXPECT_EQ(&world.Service<Log>(), &log);
  EXPECT_EQ(world.FindService<Log>(), &log);
  world.Tick(0.04f);
  // 0.04 s holds two fixed steps, and the animation step runs once after both.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "fixed", "fixed", "anim", "end"}));
}

TEST(World, EachWorldHasItsOwnSystems) {
  struct Counter : WorldSystem {
    explicit Counter(World&) {}
    int n = 0;
  };
  World first;
  first.Service<Counter>().n = 1;
  World second;
  // FindService looks without creating, unlike Service, which makes the system on first request.
  EXPECT_EQ(second.FindService<Counter>(), nullptr);
  EXPECT_EQ(second.Service<Counter>().n, 0);
  EXPECT_NE(&second.Service<Counter>(), &first.Service<Counter>());
  EXPECT_EQ(first.FindService<Counter>()->n, 1);
}

TEST(World, NewestWorldIsCurrentAndTheOuterOneComesBack) {
  World outer;
  EXPECT_EQ(&World::Current(), &outer);
  {
    World inner;
    // The constructor makes a world current and the destructor gives the place back to the one
    // before, so worlds here nest like scopes.
    EXPECT_EQ(&World::Current(), &inner);
  }
  EXPECT_EQ(&World::Current(), &outer);
}

}  // namespace
}  // namespace engine
