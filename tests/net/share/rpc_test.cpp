/*
 * Tests how objects offer their functions for remote calls by name, and how those calls reach
 * them. Each owner class lists its handlers in a static NetRpcs, a registry files them by name,
 * and lookups return delegates that check the arguments before running the handler. The registry
 * does not keep owners alive, so much of the testing concerns handlers whose owner has gone: the
 * call fails, and a sweep, run directly or on a worker thread, clears them out. The final tests
 * cover a stricter table that allows one handler per name.
 */
#include "net/share/rpc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/share/maths/vector.h"
#include "net/share/ndebug.h"
#include "net/share/operation.h"
#include "tests/net/share/log_capture.h"

namespace net {
namespace {

// Offers three handlers, two ordinary and one marked with the thread command. Tests that count
// entries rely on this split of 2 and 1.
class Panel {
 public:
  static void NetRpcs(RpcTable<Panel>& t) {
    NET_RPC(t, Panel, LoginCallback);
    NET_RPC(t, Panel, LoadDataCallBack);
    NET_RPC_CMD(t, Panel, OnThread, NetCmd::ThreadRpc);
  }
  // std::to_string turns the bool into 1 or 0, so a successful login with the text welcome is
  // recorded as "1:welcome".
  void LoginCallback(bool ok, std::string message) { logins.push_back(std::to_string(ok) + ":" + message); }
  void LoadDataCallBack(Bytes data) { loads.push_back(std::move(data)); }
  void OnThread(std::int32_t n) { threadCalls += n; }

  std::vector<std::string> logins;
  std::vector<Bytes> loads;
  // Atomic so that the handler may be run from another thread than the one reading the total.
  std::atomic<int> threadCalls{0};
};

// Shares the name LoadDataCallBack with Panel on purpose, and offers two overloads of Count. These
// clashes are accepted by the registry and refused by the one-name table.
class Saver {
 public:
  static void NetRpcs(RpcTable<Saver>& t) {
    NET_RPC(t, Saver, LoadDataCallBack);
    // The signature picks the overload, since the name Count alone would be ambiguous.
    NET_RPC_OVERLOAD(t, Saver, Count, void(std::int32_t));
    NET_RPC_OVERLOAD(t, Saver, Count, void(std::string));
  }
  void LoadDataCallBack(Bytes data) { loads += static_cast<int>(data.size()); }
  void Count(std::int32_t n) { ints += n; }
  void Count(std::string s) { texts += s; }
  // Left out of NetRpcs, so registration does not see it. One test binds it by hand to check what
  // happens to an exception.
  void Throws() { throw std::runtime_error("handler failed"); }

  int loads = 0;
  int ints = 0;
  std::string texts;
};

// No marked functions (like the client object itself).
class Plain {};

// Inherited handlers come through a templated base table.
class BaseOwner {
 public:
  // A template because the derived class passes its own RpcTable<DerivedOwner>, which is a
  // different type from RpcTable<BaseOwner>. With a fixed table type the call from the derived
  // class would not compile.
  template <class Table>
  static void NetRpcs(Table& t) {
    NET_RPC(t, BaseOwner, OnBase);
  }
  void OnBase() { ++baseCalls; }
  int baseCalls = 0;
};
class DerivedOwner : public BaseOwner {
 public:
  static void NetRpcs(RpcTable<DerivedOwner>& t) {
    BaseOwner::NetRpcs(t);
    NET_RPC(t, DerivedOwner, OnDerived);
  }
  void OnDerived(float v) { last = v; }
  float last = 0;
};

// Reports its own destruction, as an engine object does.
class EngineOwner {
 public:
  static void NetRpcs(RpcTable<EngineOwner>& t) { NET_RPC(t, EngineOwner, Ping); }
  void Ping() {}
  // Lets an owner count as gone while shared pointers still hold it. Once this returns false, the
  // sweep drops its handlers.
  [[nodiscard]] bool NetOwnerExists() const { return !destroyed.load(); }
  std::atomic<bool> destroyed{false};
};

// Framework records as parameters.
class Mover {
 public:
  static void NetRpcs(RpcTable<Mover>& t) {
    NET_RPC(t, Mover, MoveTo);
    NET_RPC(t, Mover, Apply);
  }
  void MoveTo(const Vector3& to) { last = to; }
  void Apply(Operation op) { names.push_back(op.name.value_or("<absent>")); }
  Vector3 last;
  std::vector<std::string> names;
};

// Takes the list by value so that tests can pass arguments in braces; the list lives until Invoke
// has returned.
RpcResult Call(const NetDelegate& d, RpcPars pars) { return d.Invoke(pars); }

TEST(RpcRegistry, SameOwnerTwiceWithoutAppendRegistersOnce) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  // Two ordinary handlers and one thread handler.
  EXPECT_EQ(reg.AddRpcHandle(panel), 2u + 1u);
  EXPECT_EQ(reg.AddRpcHandle(panel), 0u);
  EXPECT_EQ(reg.BindRpc(panel), 0u);
  EXPECT_EQ(reg.FindRpcs("LoginCallback").size(), 1u);
  EXPECT_EQ(reg.Rpcs().size(), 2u);
  EXPECT_EQ(reg.TRpcs().size(), 1u);
  // With append set, the check for an owner already known is skipped and all three handlers are
  // filed a second time, so one call by name would run the function twice.
  EXPECT_EQ(reg.AddRpcHandle(panel, true), 3u);
  EXPECT_EQ(reg.FindRpcs("LoginCallback").size(), 2u);
  EXPECT_EQ(reg.Rpcs().size(), 4u);
  EXPECT_EQ(reg.TRpcs().size(), 2u);
}

TEST(RpcRegistry, TwoOwnersOfOneNameBothReceiveTheCall) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  auto saver = std::make_shared<Saver>();
  reg.AddRpcHandle(panel);
  reg.AddRpcHandle(saver);
  const auto handlers = reg.FindRpcs("LoadDataCallBack");
  ASSERT_EQ(handlers.size(), 2u);
  for (const auto& h : handlers) EXPECT_TRUE(Call(h, {Value(Bytes{1, 2, 3})}).ok);
  ASSERT_EQ(panel->loads.size(), 1u);
  EXPECT_EQ(panel->loads[0], (Bytes{1, 2, 3}));
  // Saver adds up byte counts, so 3 is the length of the one payload and shows a single delivery.
  EXPECT_EQ(saver->loads, 3);
}

TEST(RpcRegistry, RemovingTheOnlyOwnerRemovesTheName) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  auto saver = std::make_shared<Saver>();
  reg.AddRpcHandle(panel);
  reg.AddRpcHandle(saver);
  reg.RemoveRpc(panel);
  // Removing an owner erases names left without handlers, while LoadDataCallBack stays because
  // Saver still has an entry. A sweep behaves differently: it keeps the name with an empty list.
  const auto dic = reg.RpcsDic();
  EXPECT_FALSE(dic.contains("LoginCallback"));
  ASSERT_TRUE(dic.contains("LoadDataCallBack"));
  EXPECT_EQ(dic.at("LoadDataCallBack").size(), 1u);
  EXPECT_TRUE(reg.TRpcsDic().empty());
  EXPECT_TRUE(reg.TRpcs().empty());
  for (const auto& d : reg.Rpcs()) EXPECT_FALSE(d.OwnedBy(panel));
  // The owner may register again afterwards.
  EXPECT_EQ(reg.AddRpcHandle(panel), 3u);
}

TEST(RpcRegistry, ThreadCommandIsFiledOnlyInTheThreadTable) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  reg.AddRpcHandle(panel);
  EXPECT_FALSE(reg.RpcsDic().contains("OnThread"));
  // The ordinary lookup does not fall back to the thread table, nor the other way round, so the
  // caller has to choose the right lookup.
  EXPECT_TRUE(reg.FindRpcs("OnThread").empty());
  const auto t = reg.FindThreadRpcs("OnThread");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].cmd, NetCmd::ThreadRpc);
  EXPECT_TRUE(Call(t[0], {Value(std::int32_t{4})}).ok);
  EXPECT_EQ(panel->threadCalls.load(), 4);
  EXPECT_TRUE(reg.FindThreadRpcs("LoginCallback").empty());
}

TEST(RpcRegistry, OwnerWithoutMarkedFunctionsAddsNothing) {
  RpcRegistry reg;
  EXPECT_EQ(reg.AddRpcHandle(std::make_shared<Plain>(), true), 0u);
  EXPECT_TRUE(reg.Rpcs().empty());
  // The type has handlers but the pointer is null: nothing is added and nothing is thrown.
  EXPECT_EQ(reg.AddRpcHandle(std::shared_ptr<Panel>()), 0u);
}

TEST(RpcRegistry, OverloadsShareTheirNameInRegistrationOrder) {
  RpcRegistry reg;
  auto saver = std::make_shared<Saver>();
  reg.AddRpcHandle(saver);
  const auto handlers = reg.FindRpcs("Count");
  ASSERT_EQ(handlers.size(), 2u);
  EXPECT_EQ(handlers[0].Name, "System.Void Count(System.Int32)");
  EXPECT_EQ(handlers[1].Name, "System.Void Count(System.String)");
  // A call by that name runs each; the one whose parameters do not fit fails alone.
  const RpcPars pars = {Value(std::int32_t{5})};
  EXPECT_TRUE(handlers[0].Invoke(pars).ok);
  EXPECT_FALSE(handlers[1].Invoke(pars).ok);
  EXPECT_EQ(saver->ints, 5);
  EXPECT_EQ(saver->texts, "");
}

TEST(RpcRegistry, InheritedFunctionsAreRegistered) {
  RpcRegistry reg;
  auto owner = std::make_shared<DerivedOwner>();
  EXPECT_EQ(reg.AddRpcHandle(owner), 2u);
  const auto base = reg.FindRpcs("OnBase");
  ASSERT_EQ(base.size(), 1u);
  EXPECT_TRUE(base[0].Invoke().ok);
  EXPECT_EQ(owner->baseCalls, 1);
  const auto derived = reg.FindRpcs("OnDerived");
  ASSERT_EQ(derived.size(), 1u);
  EXPECT_TRUE(Call(derived[0], {Value(2.5f)}).ok);
  EXPECT_EQ(owner->last, 2.5f);
}

TEST(RpcRegistry, UpdateRpcsRebuildsFlatListsAndKeepsEmptyNames) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  reg.AddRpcHandle(panel);
  // This was the only strong reference, so the owner is destroyed although its handlers are still
  // filed. The sweep then reports 3, counting both tables.
  panel.reset();
  EXPECT_EQ(reg.RpcCheckUpdate(), 3u);
  const auto dic = reg.RpcsDic();
  ASSERT_TRUE(dic.contains("LoginCallback"));  // the name stays with an empty list
  EXPECT_TRUE(dic.at("LoginCallback").empty());
  EXPECT_TRUE(reg.FindRpcs("LoginCallback").empty());
  EXPECT_TRUE(reg.Rpcs().empty());
  reg.UpdateRpcs();
  EXPECT_TRUE(reg.RpcsDic().contains("LoginCallback"));
  EXPECT_TRUE(reg.Rpcs().empty());
}

TEST(NetDelegate, DescribesReturnTypeNameAndParameters) {
  RpcRegistry reg;
  // The panel is a temporary and is gone after this statement. Its handlers are still found,
  // because lookup does not filter dead owners, and their descriptions can be read without it.
  reg.AddRpcHandle(std::make_shared<Panel>());
  const auto d = reg.FindRpcs("LoginCallback");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Name, "System.Void LoginCallback(System.Boolean, System.String)");
  EXPECT_EQ(d[0].ToString(), d[0].Name);
  EXPECT_EQ(reg.FindRpcs("LoadDataCallBack")[0].Name, "System.Void LoadDataCallBack(System.Byte[])");
  EXPECT_EQ(NetDelegate().ToString(), "");
}

TEST(NetDelegate, ArgumentsAreCheckedBeforeTheCall) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  reg.AddRpcHandle(panel);
  const NetDelegate d = reg.FindRpcs("LoginCallback")[0];
  struct Case {
    RpcPars pars;
    bool ok;
  };
  const std::vector<Case> cases = {
      {{Value(true), Value("welcome")}, true},
      {{Value(false), Value()}, true},  // an absent text arrives empty
      {{Value(true)}, false},           // too few
      {{Value(true), Value("a"), Value("b")}, false},
      {{Value("welcome"), Value(true)}, false},  // wrong order
      {{Value(std::int32_t{1}), Value("x")}, false},
      {{Value(), Value("x")}, false},  // a boolean cannot be absent
  };
  // Each refused call must also carry an error text. Arguments are matched by count, position and
  // exact type: an int32 of 1 does not pass for a boolean.
  for (const Case& c : cases) {
    const RpcResult r = d.Invoke(c.pars);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (!c.ok) {
      EXPECT_FALSE(r.error.empty());
    }
  }
  // Two entries for seven calls show that refused calls did not reach the handler. The second,
  // "0:", comes from false and an absent text that arrived as an empty string.
  EXPECT_EQ(panel->logins, (std::vector<std::string>{"1:welcome", "0:"}));
}

TEST(NetDelegate, RecordParametersTakeTheirRegisteredTypes) {
  RpcRegistry reg;
  auto mover = std::make_shared<Mover>();
  reg.AddRpcHandle(mover);
  const NetDelegate move = reg.FindRpcs("MoveTo")[0];
  EXPECT_EQ(move.Name, "System.Void MoveTo(Net.Vector3)");
  EXPECT_TRUE(Call(move, {ToValue(Vector3(1, 2, 3))}).ok);
  EXPECT_TRUE(mover->last.Equals(Vector3(1, 2, 3)));
  EXPECT_FALSE(Call(move, {Value()}).ok);  // a value record is never absent
  // A Vector2 is not widened to a Vector3; the record type has to match the parameter.
  EXPECT_FALSE(Call(move, {ToValue(Vector2(1, 2))}).ok);
  const NetDelegate apply = reg.FindRpcs("Apply")[0];
  EXPECT_TRUE(Call(apply, {ToValue(Operation(1, std::string("a")))}).ok);
  EXPECT_TRUE(Call(apply, {Value()}).ok);  // a plain record may be absent: it arrives empty
  EXPECT_EQ(mover->names, (std::vector<std::string>{"a", "<absent>"}));
}

TEST(NetDelegate, FailsWhenTheOwnerIsGoneOrTheHandlerThrows) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  reg.AddRpcHandle(panel);
  const NetDelegate d = reg.FindRpcs("LoginCallback")[0];
  // The delegate was copied out of the registry beforehand and still does not keep its owner
  // alive. Invoking it reports failure and does not touch the destroyed panel.
  panel.reset();
  EXPECT_FALSE(d.Alive());
  EXPECT_FALSE(Call(d, {Value(true), Value("x")}).ok);

  auto saver = std::make_shared<Saver>();
  // The lambda captures a raw pointer, and the owner is passed separately so that the delegate can
  // watch its lifetime. Capturing the shared pointer in the lambda would keep the owner alive for
  // as long as the delegate exists.
  const NetDelegate bound(saver, "Throws", [raw = saver.get()](std::span<const Value>) {
    raw->Throws();
    return RpcResult{};
  });
  const RpcResult r = bound.Invoke();
  EXPECT_FALSE(r.ok);
  // The exception does not leave Invoke: its what() text becomes the error of the result.
  EXPECT_EQ(r.error, "handler failed");
  EXPECT_EQ(bound.cmd, 0);
}

TEST(RpcRegistry, SweepDropsHandlersOfDestroyedOwners) {
  RpcRegistry reg;
  auto engine = std::make_shared<EngineOwner>();
  auto saver = std::make_shared<Saver>();
  reg.AddRpcHandle(engine);
  reg.AddRpcHandle(saver);
  EXPECT_EQ(reg.RpcCheckUpdate(), 0u);
  engine->destroyed = true;  // destroyed by its engine while still in memory
  EXPECT_EQ(reg.RpcCheckUpdate(), 1u);
  EXPECT_TRUE(reg.FindRpcs("Ping").empty());
  EXPECT_EQ(reg.FindRpcs("LoadDataCallBack").size(), 1u);
}

TEST(RpcRegistry, SweepWorkerRemovesDeadOwnersWhileConnected) {
  RpcRegistry reg;
  auto panel = std::make_shared<Panel>();
  reg.AddRpcHandle(panel);
  std::atomic<bool> connected{true};
  std::atomic<int> eventChecks{0};
  // The worker sweeps for as long as the first function returns true and calls the second along
  // the way. Both capture locals by reference, so the thread has to be joined before the test
  // returns.
  std::thread sweeper([&] { reg.CheckRpcHandle([&] { return connected.load(); }, [&] { ++eventChecks; }); });
  panel.reset();
  bool gone = false;
  // Polls up to 5000 times with a pause of at least one millisecond, so about five seconds pass
  // before the test gives up. It leaves as soon as both lists are empty.
  for (int i = 0; i < 5000 && !gone; ++i) {
    gone = reg.Rpcs().empty() && reg.TRpcs().empty();
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Has to come before the join, otherwise the worker keeps sweeping and the join does not return.
  // The expectations follow the join, and the loop above only records its outcome, because leaving
  // the test with a joinable thread would terminate the process.
  connected = false;
  sweeper.join();
  EXPECT_TRUE(gone);
  EXPECT_GT(eventChecks.load(), 0);
}

TEST(RpcRegistry, ConcurrentRegistrationLookupAndSweepStayConsistent) {
  RpcRegistry reg;
  std::atomic<bool> connected{true};
  std::thread sweeper([&] { reg.CheckRpcHandle([&] { return connected.load(); }, {}); });
  std::thread caller([&] {
    // The copied list may name owners that die before Invoke is reached, so results are ignored;
    // the point is that lookup and call can overlap with registration and sweeping.
    for (int i = 0; i < 300; ++i)
      for (const auto& d : reg.FindRpcs("LoadDataCallBack")) (void)d.Invoke(RpcPars{Value(Bytes{})});
  });
  for (int i = 0; i < 300; ++i) {
    auto saver = std::make_shared<Saver>();
    reg.AddRpcHandle(saver);
    // Even rounds remove their owner explicitly. Odd rounds let it die at the end of the loop body
    // and leave its handlers to the sweep, so both ways of removal run against the other threads.
    if (i % 2 == 0) reg.RemoveRpc(saver);
  }
  caller.join();
  connected = false;
  sweeper.join();
  // The worker may have stopped before seeing the last owner, that of round 299, which was not
  // removed explicitly. One sweep after both joins makes the final check independent of timing.
  reg.RpcCheckUpdate();
  EXPECT_TRUE(reg.FindRpcs("LoadDataCallBack").empty());
}

using Capture = test::LogCapture;

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction is unsigned and would wrap for a shorter
  // string. Comparing only the end ignores anything the log puts in front of the message.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(RpcNameTable, RefusesASecondHandlerForOneName) {
  ASSERT_TRUE(NDebug::Flush());  // nothing from earlier tests
  Capture errors(NDebug::LogErrorHandle());
  RpcNameTable table;
  EXPECT_TRUE(table.AddRpcHandle(std::make_shared<Panel>()));
  // Ordinary and thread handlers share this one table, so all three count here.
  EXPECT_EQ(table.Count(), 3u);
  std::string error;
  EXPECT_FALSE(table.AddRpcHandle(std::make_shared<Saver>(), &error));
  EXPECT_EQ(
      error,
      "添加客户端私有Rpc错误！Rpc方法LoadDataCallBack使用同一函数名，这是不允许的，字典键值无法添加相同的函数名！");
  EXPECT_EQ(table.Count(), 3u);  // nothing of the refused owner was added
  EXPECT_FALSE(table.Find("Count"));
  // Two overloads of one name are refused as well.
  RpcNameTable other;
  // Fails within a single owner: the table is empty, and the second Count clashes with the first.
  // Together with the refusal above this makes the two error lines expected below.
  EXPECT_FALSE(other.AddRpcHandle(std::make_shared<Saver>()));
  ASSERT_TRUE(NDebug::Flush());
  ASSERT_EQ(errors.Lines().size(), 2u);
  EXPECT_TRUE(EndsWith(errors.Lines()[0], error));
}

TEST(RpcNameTable, CopySkipsTakenNamesWithAWarning) {
  ASSERT_TRUE(NDebug::Flush());
  Capture warnings(NDebug::LogWarningHandle());
  RpcNameTable scene, player;
  auto panel = std::make_shared<Panel>();
  ASSERT_TRUE(scene.AddRpcHandle(panel));
  auto derived = std::make_shared<DerivedOwner>();
  ASSERT_TRUE(player.AddRpcHandle(derived));
  RpcNameTable clash;
  ASSERT_TRUE(clash.AddRpcHandle(std::make_shared<EngineOwner>()));
  // The player table starts with OnBase and OnDerived, so none of the three scene names is taken
  // and the total becomes 5. A second copy finds all three taken, adds nothing and logs one
  // warning for each.
  EXPECT_EQ(player.CopyFrom(scene), 3u);
  EXPECT_EQ(player.Count(), 5u);
  EXPECT_EQ(player.CopyFrom(scene), 0u);
  ASSERT_TRUE(NDebug::Flush());
  ASSERT_EQ(warnings.Lines().size(), 3u);
  // LoadDataCallBack is reported first although LoginCallback was registered before it, so the
  // copy goes through names in sorted order.
  EXPECT_TRUE(
      EndsWith(warnings.Lines()[0], "Rpc函数冲突(同名): LoadDataCallBack, 请修改函数名称! Rpc函数名是唯一的..."));
  // Copied handlers still belong to their original owner, so removing the panel from the player
  // table takes out the three copies and leaves the two handlers of the derived owner.
  player.RemoveRpc(panel);
  EXPECT_EQ(player.Count(), 2u);
  EXPECT_TRUE(player.Find("OnBase"));
}

}  // namespace
}  // namespace net
