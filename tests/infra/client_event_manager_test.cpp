/*
 * Tests the typed event manager, which keeps one chain of listeners per EventID. The first
 * listener added to a chain fixes its parameter types: adding, removing or triggering with other
 * types logs an error that names both types and leaves the chain uncalled or unchanged. A trigger
 * calls the listeners in order over a snapshot, so a chain may grow while it is being run.
 * Removing the last listener keeps the entry but frees its type. The final test checks the
 * process-wide dispatcher that holds one such manager.
 */
#include "infra/client_event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "infra/client_event_dispatcher.h"

namespace infra {
namespace {

// Records each call as text, so one vector shows both the order of the calls and the arguments
// they received.
struct Panel {
  std::vector<std::string> seen;
  void OnScan() { seen.push_back("scan"); }
  void OnNet(int code) { seen.push_back("net " + std::to_string(code)); }
  void OnPair(int a, std::string b) { seen.push_back(std::to_string(a) + b); }
};

TEST(ClienEventManager, CallsListenersInOrderWithTheArguments) {
  ClienEventManager manager;
  Panel a, b;
  manager.AddEventListener(EventID::Network, EventCallback<int>::Of(&a, &Panel::OnNet));
  manager.AddEventListener(EventID::Network, EventCallback<int>::Of(&b, &Panel::OnNet));
  manager.TriggerEvent(EventID::Network, 5);
  EXPECT_EQ(a.seen, (std::vector<std::string>{"net 5"}));
  EXPECT_EQ(b.seen, (std::vector<std::string>{"net 5"}));

  manager.AddEventListener(EventID::Select, EventCallback<int, std::string>::Of(&a, &Panel::OnPair));
  // The argument types must match the listener's exactly, hence the explicit std::string: a bare
  // literal would be deduced as a character pointer.
  manager.TriggerEvent(EventID::Select, 3, std::string("x"));
  EXPECT_EQ(a.seen.back(), "3x");
}

TEST(ClienEventManager, TriggersEveryArity) {
  ClienEventManager manager;
  std::string got;
  manager.AddEventListener(EventID::Scan, EventCallback<>::Of(&got, "0", [&] { got += "0;"; }));
  manager.AddEventListener(EventID::Sex,
                           EventCallback<float, double, bool>::Of(&got, "3", [&](float f, double d, bool b) {
                             got += std::to_string(static_cast<int>(f + d)) + (b ? "t;" : "f;");
                           }));
  manager.AddEventListener(
      EventID::Leader, EventCallback<int, int, int, int>::Of(
                           &got, "4", [&](int a, int b, int c, int d) { got += std::to_string(a + b + c + d) + ";"; }));
  manager.TriggerEvent(EventID::Scan);
  manager.TriggerEvent(EventID::Sex, 1.5f, 2.5, true);
  // Four arguments go through this separate method name. The sums trace to the expected text: 1.5
  // + 2.5 gives "4t;" and 1 + 2 + 3 + 4 gives "10;".
  manager.TriggerEvvent(EventID::Leader, 1, 2, 3, 4);
  EXPECT_EQ(got, "0;4t;10;");
}

TEST(ClienEventManager, RefusesAListenerOfAnotherTypeWithItsText) {
  engine::LogCapture log;
  ClienEventManager manager;
  Panel panel;
  manager.AddEventListener(EventID::Scan, EventCallback<>::Of(&panel, &Panel::OnScan));
  // The chain already holds a listener without parameters, so this one with an int is refused and
  // the count stays at 1.
  manager.AddEventListener(EventID::Scan, EventCallback<int>::Of(&panel, &Panel::OnNet));
  EXPECT_EQ(manager.ListenerCount(EventID::Scan), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "EventID Scan,[Add]Worning Listener Type  System.Action`1[System.Int32],needed Type  "
                           "System.Action."));

  // Cleared so that the next check can't be met by a line from the refused add.
  log.Clear();
  // This listener was never accepted, but the type check comes first, so the removal logs a
  // mismatch instead of passing silently.
  manager.RemoveEventListener(EventID::Scan, EventCallback<int>::Of(&panel, &Panel::OnNet));
  EXPECT_EQ(manager.ListenerCount(EventID::Scan), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "EventID Scan,[Remove]Worning Listener Type  System.Action`1[System.Int32],needed Type  "
                           "System.Action."));
}

TEST(ClienEventManager, MismatchedTriggerLogsAndCallsNothing) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, which lets one table hold
    // triggers of different arity.
    void (*trigger)(ClienEventManager&);
    const char* text;
  };
  // Each case fires at a chain that expects a single string. The texts are compared whole, so
  // spacing and type names count: an int appears as System.Int32, a float as System.Single and a
  // double as System.Double.
  const Case cases[] = {
      {"none", [](ClienEventManager& m) { m.TriggerEvent(EventID::Network); },
       "Trigger Event Network Parameters type [void] are not match target type System.Action`1[System.String]"},
      {"one", [](ClienEventManager& m) { m.TriggerEvent(EventID::Network, 1); },
       "Trigger EventNetwork Parameters type[System.Int32] are not match target type System.Action`1[System.String]"},
      {"two", [](ClienEventManager& m) { m.TriggerEvent(EventID::Network, 1, 2.0f); },
       "Trigger Event Network Parameters type[System.Int32,System.Single] are not match target type "
       "System.Action`1[System.String]"},
      {"three", [](ClienEventManager& m) { m.TriggerEvent(EventID::Network, true, 2.0, std::string()); },
       "Trigger Event Network Parameters type[System.Boolean,System.Double,System.String] are not match target "
       "type System.Action`1[System.String]"},
      {"four", [](ClienEventManager& m) { m.TriggerEvvent(EventID::Network, 1, 2, 3, std::int64_t{4}); },
       "Trigger Event Network Parameters type[System.Int32,System.Int32,System.Int32,System.Int64] are not match "
       "target type System.Action`1[System.String]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    ClienEventManager manager;
    int calls = 0;
    manager.AddEventListener(EventID::Network,
                             EventCallback<std::string>::Of(&calls, "a", [&](std::string) { ++calls; }));
    // A second listener is needed to show that the trigger stops at the first mismatch: carrying
    // on would log two lines.
    manager.AddEventListener(EventID::Network,
                             EventCallback<std::string>::Of(&calls, "b", [&](std::string) { ++calls; }));
    c.trigger(manager);
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(log.Lines().size(), 1u);  // stops at the first mismatch
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, c.text);
  }
}

TEST(ClienEventManager, RemovesTheLastRegistrationAndKeepsTheEntry) {
  ClienEventManager manager;
  std::vector<int> order;
  const auto a = EventCallback<int>::Of(&order, "a", [&](int v) { order.push_back(v); });
  const auto b = EventCallback<int>::Of(&order, "b", [&](int v) { order.push_back(-v); });
  manager.AddEventListener(EventID::CheckNet, a);
  manager.AddEventListener(EventID::CheckNet, b);
  manager.AddEventListener(EventID::CheckNet, a);
  // The chain is a, b, a. Dropping the last a leaves a, b and the output 1, -1; dropping the first
  // would give -1, 1.
  manager.RemoveEventListener(EventID::CheckNet, a);
  manager.TriggerEvent(EventID::CheckNet, 1);
  EXPECT_EQ(order, (std::vector<int>{1, -1}));

  manager.RemoveEventListener(EventID::CheckNet, a);
  manager.RemoveEventListener(EventID::CheckNet, b);
  // The entry outlives its listeners, so HasEvent alone doesn't tell whether anyone is listening.
  EXPECT_TRUE(manager.HasEvent(EventID::CheckNet));
  EXPECT_EQ(manager.ListenerCount(EventID::CheckNet), 0u);
  // An empty chain takes a listener of any type.
  manager.AddEventListener(EventID::CheckNet, EventCallback<>::Of(&order, "c", [&] { order.push_back(9); }));
  manager.TriggerEvent(EventID::CheckNet);
  EXPECT_EQ(order.back(), 9);
}

TEST(ClienEventManager, TriggerWalksASnapshotOfTheChain) {
  ClienEventManager manager;
  int added = 0;
  int first = 0;
  manager.AddEventListener(EventID::SetJiShu, EventCallback<>::Of(&first, "first", [&] {
                             ++first;
                             // Appended while the chain is running. The first trigger leaves added
                             // at 0; the second runs the one copy present when it began, giving 1,
                             // although it appends another.
                             manager.AddEventListener(EventID::SetJiShu,
                                                      EventCallback<>::Of(&added, "added", [&] { ++added; }));
                           }));
  manager.TriggerEvent(EventID::SetJiShu);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(added, 0);
  manager.TriggerEvent(EventID::SetJiShu);
  EXPECT_EQ(added, 1);
}

TEST(ClienEventManager, UnknownEventAndUnknownRemovalDoNothing) {
  engine::LogCapture log;
  ClienEventManager manager;
  manager.TriggerEvent(EventID::SetDengMi, 1);
  // With no entry for the event there is no type to compare, so neither call logs anything.
  manager.RemoveEventListener(EventID::SetDengMi, EventCallback<int>::Of(&log, "x", nullptr));
  EXPECT_FALSE(manager.HasEvent(EventID::SetDengMi));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ClientEventDispatcher, OwnsOneManagerForTheProcess) {
  auto& manager = ClientEventDispatcher::GetInstance().Manager();
  // Both lookups must give the same object, or listeners added through one would miss events
  // triggered through the other.
  EXPECT_EQ(&manager, &ClientEventDispatcher::GetInstance().Manager());
  EXPECT_EQ(ClientEventSystemDefine::dicHandleType.at(0), "Add");
  EXPECT_EQ(ClientEventSystemDefine::dicHandleType.at(1), "Remove");
  // An id without a name is shown as its number.
  EXPECT_EQ(EventIdName(static_cast<EventID>(42)), "42");
}

}  // namespace
}  // namespace infra
