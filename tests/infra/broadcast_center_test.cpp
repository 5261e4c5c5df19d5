/*
 * Drives the string-keyed broadcast channels through registering, listening, broadcasting and
 * removal. A channel must be registered before it takes listeners, and a broadcast calls them in
 * the order they were added, passing the key and an optional bundle that goes back to the pool
 * afterwards. Much of the file covers listeners that change the channel while it is being
 * broadcast: the walk runs over a separate list, so such changes count from the next broadcast on.
 * Channels are static state, which is why the fixture clears them before and after each test.
 */
#include "infra/broadcast_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "infra/idle_event.h"

namespace infra {
namespace {

class BroadcastCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { BroadcastCenter::clearAllBroadCasts(); }
  void TearDown() override { BroadcastCenter::clearAllBroadCasts(); }

  // A listener that records its name into `calls`.
  BroadcastCallback Recorder(const std::string& name) {
    // The owner and the name identify a listener, not the function: two recorders made with the
    // same name count as the same listener when one is removed.
    return BroadcastCallback::Of(this, name, [this, name](const std::string&, DataBundle*) { calls.push_back(name); });
  }

  std::vector<std::string> calls;
};

// Target for listeners bound to a member function, where the object and the member together form
// the identity.
struct Screen {
  int refreshes = 0;
  std::string lastKey;
  void Refresh(const std::string& key, DataBundle*) {
    ++refreshes;
    lastKey = key;
  }
};

TEST_F(BroadcastCenterTest, ListeningNeedsARegisteredChannel) {
  // A refused listener must not create the channel as a side effect, which the next check
  // confirms.
  EXPECT_FALSE(BroadcastCenter::addListener("RefreshPet", Recorder("a")));
  EXPECT_FALSE(BroadcastCenter::HasChannel("RefreshPet"));
  EXPECT_TRUE(BroadcastCenter::registerBroadcast("RefreshPet"));
  EXPECT_TRUE(BroadcastCenter::addListener("RefreshPet", Recorder("a")));
  EXPECT_FALSE(BroadcastCenter::registerBroadcast("RefreshPet"));
  EXPECT_EQ(BroadcastCenter::ListenerCount("RefreshPet"), 1u);
  BroadcastCenter::BoradCast("RefreshPet");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(BroadcastCenterTest, BroadcastOnUnknownChannelDoesNothingAndKeepsTheBundle) {
  auto bundle = DataBundle::getDefaultBundle();
  bundle->setValue("money", 1);
  // Taken while the bundle is in use, so an unchanged count afterwards shows that the broadcast
  // didn't return it to the pool.
  const auto pooled = DataBundle::PoolCount();
  BroadcastCenter::BoradCast("nowhere", bundle);
  EXPECT_TRUE(bundle->haskey("money"));
  EXPECT_EQ(DataBundle::PoolCount(), pooled);
}

TEST_F(BroadcastCenterTest, CallsListenersInOrderAndTwiceWhenAddedTwice) {
  BroadcastCenter::registerBroadcast(IdleEvent::RefreshMoney);
  const auto a = Recorder("a");
  BroadcastCenter::addListener(IdleEvent::RefreshMoney, a);
  BroadcastCenter::addListener(IdleEvent::RefreshMoney, Recorder("b"));
  BroadcastCenter::addListener(IdleEvent::RefreshMoney, a);
  BroadcastCenter::BoradCast(IdleEvent::RefreshMoney);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

  calls.clear();
  // One removal drops both registrations of "a", leaving just "b".
  BroadcastCenter::removeListener(IdleEvent::RefreshMoney, a);
  BroadcastCenter::BoradCast(IdleEvent::RefreshMoney);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(BroadcastCenterTest, IdentifiesMemberListenersByObjectAndFunction) {
  BroadcastCenter::registerBroadcast("RefreshPet");
  Screen first, second;
  BroadcastCenter::addListener("RefreshPet", BroadcastCallback::Of(&first, &Screen::Refresh));
  BroadcastCenter::addListener("RefreshPet", BroadcastCallback::Of(&second, &Screen::Refresh));
  // A freshly built callback is enough to remove the first one, because equality rests on the
  // object and member function. The second screen shares the member but not the object, so it
  // stays.
  BroadcastCenter::removeListener("RefreshPet", BroadcastCallback::Of(&first, &Screen::Refresh));
  BroadcastCenter::BoradCast("RefreshPet");
  EXPECT_EQ(first.refreshes, 0);
  EXPECT_EQ(second.refreshes, 1);
  EXPECT_EQ(second.lastKey, "RefreshPet");
}

TEST_F(BroadcastCenterTest, RemovesAListenerFromEveryChannel) {
  BroadcastCenter::registerBroadcast("one");
  BroadcastCenter::registerBroadcast("two");
  Screen screen;
  const auto refresh = BroadcastCallback::Of(&screen, &Screen::Refresh);
  BroadcastCenter::addListener("one", refresh);
  BroadcastCenter::addListener("two", refresh);
  BroadcastCenter::addListener("two", Recorder("other"));
  // Takes the listener out of "one" and "two" in a single call; the recorder on "two" has another
  // identity and must survive.
  BroadcastCenter::removeAllListenersByActions(refresh);
  BroadcastCenter::BoradCast("one");
  BroadcastCenter::BoradCast("two");
  EXPECT_EQ(screen.refreshes, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(BroadcastCenterTest, ChangesDuringABroadcastTakeEffectFromTheNextOne) {
  BroadcastCenter::registerBroadcast("ch");
  const auto late = Recorder("late");
  const auto added = Recorder("added");
  // "first" removes "late" (later in the list) and adds "added".
  BroadcastCenter::addListener("ch", BroadcastCallback::Of(this, "first", [&](const std::string&, DataBundle*) {
                                 calls.push_back("first");
                                 // "late" is already in the list being walked, so it still runs
                                 // this time and is gone from the next broadcast.
                                 BroadcastCenter::removeListener("ch", late);
                                 // "added" joins the channel but not the current walk. On the
                                 // second broadcast "first" adds it again, yet it runs once there,
                                 // for the same reason.
                                 BroadcastCenter::addListener("ch", added);
                               }));
  BroadcastCenter::addListener("ch", late);
  BroadcastCenter::BoradCast("ch");
  // Old membership still holds: the removed "late" ran and "added" did not.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));

  calls.clear();
  BroadcastCenter::BoradCast("ch");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(BroadcastCenterTest, ListenerRemovingItselfIsNotCalledAgain) {
  BroadcastCenter::registerBroadcast("ch");
  int runs = 0;
  const auto once = BroadcastCallback::Of(this, "once", [&](const std::string&, DataBundle*) {
    ++runs;
    // A callback with a null function can stand in for the original here, since removal compares
    // owner and name and doesn't call it.
    BroadcastCenter::removeListener("ch", BroadcastCallback::Of(this, "once", nullptr));
  });
  BroadcastCenter::addListener("ch", once);
  BroadcastCenter::BoradCast("ch");
  BroadcastCenter::BoradCast("ch");
  EXPECT_EQ(runs, 1);
}

TEST_F(BroadcastCenterTest, NestedBroadcastOnTheSameChannelRebuildsTheSharedList) {
  BroadcastCenter::registerBroadcast("ch");
  bool nested = false;
  BroadcastCenter::addListener("ch", BroadcastCallback::Of(this, "outer", [&](const std::string&, DataBundle*) {
                                 calls.push_back("outer");
                                 // Ends the recursion: the inner broadcast calls this listener
                                 // again, and without the flag it would broadcast forever.
                                 if (nested) return;
                                 nested = true;
                                 BroadcastCenter::addListener("ch", Recorder("new"));
                                 // The inner broadcast refills the list the outer walk is using.
                                 // It calls "outer" and "new"; the outer walk then moves on to its
                                 // second position, which now holds "new", so "new" runs twice.
                                 BroadcastCenter::BoradCast("ch");
                               }));
  BroadcastCenter::BoradCast("ch");
  // The inner broadcast saw the new listener, and the outer walk went on over the rebuilt list.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "new", "new"}));
}

TEST_F(BroadcastCenterTest, RemovingTheChannelDuringItsBroadcastIsSafe) {
  BroadcastCenter::registerBroadcast("ch");
  BroadcastCenter::addListener("ch", BroadcastCallback::Of(this, "killer", [&](const std::string&, DataBundle*) {
                                 calls.push_back("killer");
                                 // Drops the channel and its listeners in mid-walk. "after" still
                                 // runs because the walk has its own list, and the channel is gone
                                 // once the broadcast returns.
                                 BroadcastCenter::clearAllBroadCasts();
                               }));
  BroadcastCenter::addListener("ch", Recorder("after"));
  BroadcastCenter::BoradCast("ch");
  EXPECT_EQ(calls, (std::vector<std::string>{"killer", "after"}));
  EXPECT_FALSE(BroadcastCenter::HasChannel("ch"));
}

TEST_F(BroadcastCenterTest, SecondRegisterKeepsTheListeners) {
  BroadcastCenter::registerBroadcast("ch");
  BroadcastCenter::addListener("ch", Recorder("a"));
  // Returning false means the channel already existed; its listener is kept, as the single call
  // below shows.
  EXPECT_FALSE(BroadcastCenter::registerBroadcast("ch"));
  BroadcastCenter::BoradCast("ch");
  EXPECT_EQ(calls.size(), 1u);
  BroadcastCenter::removeBroadCast("ch");
  // Removing a channel that is already gone does nothing.
  BroadcastCenter::removeBroadCast("ch");
  EXPECT_FALSE(BroadcastCenter::HasChannel("ch"));
}

TEST_F(BroadcastCenterTest, BroadcastHandsTheBundleToListenersThenToThePool) {
  BroadcastCenter::registerBroadcast("ch");
  int seen = 0;
  BroadcastCenter::addListener("ch", BroadcastCallback::Of(this, "read", [&](const std::string&, DataBundle* b) {
                                 ASSERT_NE(b, nullptr);
                                 seen = b->getValue<int>("money", -1);
                               }));
  auto bundle = DataBundle::getDefaultBundle();
  bundle->setValue("money", 42);
  // A plain pointer for comparing identity later. It remains usable after the broadcast because
  // the local handle, and then the pool, keep the bundle alive.
  DataBundle* const raw = bundle.get();
  BroadcastCenter::BoradCast("ch", bundle);
  EXPECT_EQ(seen, 42);
  // The bundle is emptied after the listeners have run, so a listener that needs a value later
  // must copy it during the call.
  EXPECT_EQ(raw->Count(), 0u);
  bundle.reset();
  // The pool hands the very same object out again.
  EXPECT_EQ(DataBundle::getDefaultBundle().get(), raw);
}

}  // namespace
}  // namespace infra
