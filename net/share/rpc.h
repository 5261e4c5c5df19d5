#pragma once
// Remote procedures: the RPCFun/Rpc marks, NetDelegate (one registered handler) and RpcRegistry,
// the client's handler tables keyed by bare function name. An owner type lists its marked
// member functions in a static NetRpcs table:
//
//   class AccountPanel {
//   public:
//     static void NetRpcs(net::RpcTable<AccountPanel>& t) {
//       NET_RPC(t, AccountPanel, LoginCallback);                       // mark Rpc, cmd 0
//       NET_RPC_CMD(t, AccountPanel, OnPing, net::NetCmd::ThreadRpc);  // runs on the receiver
//       NET_RPC_OVERLOAD(t, AccountPanel, Load, void(std::int32_t));   // one overload
//     }
//     void LoginCallback(bool ok, std::string message);
//     ...
//   };
//
// Inherited functions: a base class writes `template <class Table> static void NetRpcs(Table&)`
// and the derived table calls `Base::NetRpcs(t)` where the base's functions belong in the order.
// Owners are held weakly (std::shared_ptr at registration); an owner may also define
// `bool NetOwnerExists() const` (safe to call from any thread) to report that it was destroyed
// while still alive in memory, as an engine object does.
//
// Every RpcRegistry operation takes the registry's one lock; handlers run outside it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "net/share/net_cmd.h"
#include "net/share/type_registry.h"
#include "net/share/value.h"

namespace net {

// The mark on a remote procedure; cmd 7 (ThreadRpc) files it in the thread table.
struct RPCFun {
  std::uint8_t cmd = 0;
  constexpr RPCFun() = default;
  constexpr explicit RPCFun(std::uint8_t c) : cmd(c) {}
};
// The mark the game's handlers carry (default cmd 0).
struct Rpc : RPCFun {
  using RPCFun::RPCFun;
};

// The argument array of a call.
using RpcPars = std::vector<Value>;

// Outcome of one handler call; `error` says why it did not run.
struct RpcResult {
  bool ok = true;
  std::string error;
};

// One marked function, independent of any owner.
struct RpcMethod {
  std::string name;         // bare function name: the table key
  std::string description;  // return type, name and parameter types, for log lines
  std::uint8_t cmd = 0;     // the mark's command
  std::size_t arity = 0;
  // Checks `pars` against the parameter types and calls the function on `owner` (a pointer to
  // the registering type).
  std::function<RpcResult(void* owner, std::span<const Value> pars)> invoke;
};

// One registered handler: description, owner, function and the mark's command.
class NetDelegate {
 public:
  NetDelegate() = default;
  // Owner and function with cmd 0, or with the given cmd.
  template <class T>
  NetDelegate(const std::shared_ptr<T>& owner, std::shared_ptr<const RpcMethod> function, std::uint8_t command = 0)
      : Name(function ? function->description : std::string()),
        target(std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(owner))),
        method(std::move(function)),
        cmd(command),
        exists_(MakeExists(owner)) {}
  // A bound callback: `owner` keeps it alive-checked, `name` describes it, cmd 0. The callback
  // receives the argument array as it arrived.
  template <class T>
  NetDelegate(const std::shared_ptr<T>& owner, std::string name,
              std::function<RpcResult(std::span<const Value>)> callback)
      : NetDelegate(owner, MakeCallbackMethod(std::move(name), std::move(callback))) {}

  std::string Name;                         // description, used in log lines only
  std::weak_ptr<void> target;               // the owner
  std::shared_ptr<const RpcMethod> method;  // the handler function
  std::uint8_t cmd = 0;

  // Calls the function on its owner without arguments / with `pars`. Fails (never throws) when
  // the function or owner is gone, the arguments do not fit or the handler throws.
  RpcResult Invoke() const { return Invoke(std::span<const Value>()); }
  RpcResult Invoke(std::span<const Value> pars) const;

  // The bare name the handler is filed under ("" without a function).
  [[nodiscard]] const std::string& BareName() const;
  // False when the function or owner is absent or the owner no longer exists.
  [[nodiscard]] bool Alive() const;
  // True when `owner` is this handler's owner (identity, not equality).
  template <class T>
  [[nodiscard]] bool OwnedBy(const std::shared_ptr<T>& owner) const {
    return SameOwner(std::weak_ptr<const void>(owner));
  }
  [[nodiscard]] bool SameOwner(const std::weak_ptr<const void>& owner) const {
    const std::weak_ptr<const void> mine = target;
    return !mine.owner_before(owner) && !owner.owner_before(mine) && !IsEmpty(mine);
  }
  [[nodiscard]] std::string ToString() const { return Name; }

 private:
  static bool IsEmpty(const std::weak_ptr<const void>& w) {
    return !w.owner_before(std::weak_ptr<const void>()) && !std::weak_ptr<const void>().owner_before(w);
  }
  template <class T>
  static std::function<bool()> MakeExists(const std::shared_ptr<T>& owner) {
    if constexpr (requires(const T& t) {
                    { t.NetOwnerExists() } -> std::convertible_to<bool>;
                  }) {
      std::weak_ptr<T> weak = owner;
      return [weak] {
        const auto p = weak.lock();
        return p && p->NetOwnerExists();
      };
    } else {
      return {};
    }
  }
  static std::shared_ptr<const RpcMethod> MakeCallbackMethod(std::string name,
                                                             std::function<RpcResult(std::span<const Value>)> callback);

  std::function<bool()> exists_;
};

namespace detail {

// Pointer to a member function of C with signature Sig, e.g. MemberPtr<C, void(int)>.
template <class C, class Sig>
using MemberPtr = Sig C::*;

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
  using Class = C;
  using Ret = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

// The registry name of a parameter or return type, or the C++ name when it has none.
std::string DescribeType(const std::type_info& cpp, const TypeInfo* (*lookup)());
template <class T>
const TypeInfo* TryTypeOf() {
  try {
    return &TypeOf<T>();
  } catch (...) {
    return nullptr;
  }
}
template <class T>
std::string TypeDisplayName() {
  if constexpr (std::is_void_v<T>) return "System.Void";
  else return DescribeType(typeid(T), &TryTypeOf<std::remove_cvref_t<T>>);
}

template <class T>
struct IsSeq : std::false_type {};
template <class E>
struct IsSeq<std::vector<E>> : std::true_type {};
template <class E>
struct IsSeq<List<E>> : std::true_type {};
template <class K, class V>
struct IsSeq<std::map<K, V>> : std::true_type {};

// Parameters of reference kind (texts, arrays, collections, plain records) accept an absent
// argument as their empty value; numbers, enums and value records do not.
template <class P>
bool AcceptsAbsent() {
  if constexpr (std::is_same_v<P, std::string> || IsSeq<P>::value) return true;
  else if constexpr (std::is_class_v<P>) {
    const TypeInfo* t = TryTypeOf<P>();
    return t && !t->valueType;
  } else return false;
}

std::string ArgumentMismatch(std::size_t index, const Value& v, const std::string& expected);
std::string ArityMismatch(std::size_t expected, std::size_t got);

template <class P>
bool ConvertArg(std::size_t index, const Value& v, P& out, std::string& error) {
  if (v.IsAbsent() && AcceptsAbsent<P>()) {
    out = P{};
    return true;
  }
  bool ok = false;
  try {
    ok = FromValue<P>(v, out);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) error = ArgumentMismatch(index, v, TypeDisplayName<P>());
  return ok;
}

template <class T, auto Pmf>
RpcResult InvokeMember(void* owner, std::span<const Value> pars) {
  using M = MemberFn<decltype(Pmf)>;
  constexpr std::size_t N = std::tuple_size_v<typename M::Args>;
  if (pars.size() != N) return {false, ArityMismatch(N, pars.size())};
  return [&]<std::size_t... I>(std::index_sequence<I...>)->RpcResult {
    std::tuple<std::remove_cvref_t<std::tuple_element_t<I, typename M::Args>>...> args;
    std::string error;
    if (!(true && ... && ConvertArg(I, pars[I], std::get<I>(args), error))) return {false, error};
    typename M::Class* self = static_cast<T*>(owner);
    (self->*Pmf)(static_cast<std::tuple_element_t<I, typename M::Args>&&>(std::get<I>(args))...);
    return {};
  }
  (std::make_index_sequence<N>{});
}

template <auto Pmf>
std::string Describe(std::string_view name) {
  using M = MemberFn<decltype(Pmf)>;
  std::string s = TypeDisplayName<typename M::Ret>();
  s.append(" ").append(name).append("(");
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    std::size_t k = 0;
    ((s.append(k++ ? ", " : "").append(TypeDisplayName<std::tuple_element_t<I, typename M::Args>>())), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<typename M::Args>>{});
  s.append(")");
  return s;
}

}  // namespace detail

// The marked functions of one owner type, in the order they are listed.
template <class T>
class RpcTable {
 public:
  template <auto Pmf>
  RpcTable& Add(std::string_view name, RPCFun mark = Rpc()) {
    using M = detail::MemberFn<decltype(Pmf)>;
    static_assert(std::is_base_of_v<typename M::Class, T>,
                  "the function must belong to the owner type or one of its bases");
    auto method = std::make_shared<RpcMethod>();
    method->name = std::string(name);
    method->description = detail::Describe<Pmf>(name);
    method->cmd = mark.cmd;
    method->arity = std::tuple_size_v<typename M::Args>;
    method->invoke = &detail::InvokeMember<T, Pmf>;
    methods_.push_back(std::move(method));
    return *this;
  }
  [[nodiscard]] const std::vector<std::shared_ptr<const RpcMethod>>& Methods() const { return methods_; }

 private:
  std::vector<std::shared_ptr<const RpcMethod>> methods_;
};

#define NET_RPC(table, Type, fn) (table).template Add<&Type::fn>(#fn)
#define NET_RPC_CMD(table, Type, fn, command) (table).template Add<&Type::fn>(#fn, ::net::RPCFun(command))
#define NET_RPC_OVERLOAD(table, Type, fn, Sig) \
  (table).template Add<static_cast<::net::detail::MemberPtr<Type, Sig>>(&Type::fn)>(#fn)
#define NET_RPC_OVERLOAD_CMD(table, Type, fn, Sig, command) \
  (table).template Add<static_cast<::net::detail::MemberPtr<Type, Sig>>(&Type::fn)>(#fn, ::net::RPCFun(command))

// The marked functions of T (built once from T::NetRpcs; empty when T has none).
template <class T>
const std::vector<std::shared_ptr<const RpcMethod>>& RpcMethodsOf() {
  static const std::vector<std::shared_ptr<const RpcMethod>> methods = [] {
    RpcTable<T> table;
    if constexpr (requires { T::NetRpcs(table); }) T::NetRpcs(table);
    return table.Methods();
  }();
  return methods;
}

// The client's four handler tables: RpcsDic/Rpcs for the main thread, TRpcsDic/TRpcs for
// handlers marked ThreadRpc. Any thread; one lock guards all four.
class RpcRegistry {
 public:
  using Dic = std::map<std::string, std::vector<NetDelegate>, std::less<>>;

  // Registers every marked function of `target`. Without `append`, an owner already present in
  // either table is not registered again. Returns the number of handlers added.
  template <class T>
  std::size_t AddRpcHandle(const std::shared_ptr<T>& target, bool append = false) {
    if (!target) return 0;
    const std::weak_ptr<const void> owner = target;
    std::lock_guard lock(mutex_);
    if (!append && (HasOwnerLocked(RpcsDic_, owner) || HasOwnerLocked(TRpcsDic_, owner))) return 0;
    std::size_t added = 0;
    for (const auto& m : RpcMethodsOf<std::remove_const_t<T>>()) {
      NetDelegate d(target, m, m->cmd);
      if (m->cmd == NetCmd::ThreadRpc) AddRpc(TRpcsDic_, TRpcs_, std::move(d));
      else AddRpc(RpcsDic_, Rpcs_, std::move(d));
      ++added;
    }
    return added;
  }
  template <class T>
  std::size_t BindRpc(const std::shared_ptr<T>& target) {
    return AddRpcHandle(target, false);
  }

  // Files one handler under its bare name in a table and its flat list (no lock: for the
  // tables this registry passes in, or for callers' own tables).
  static void AddRpc(Dic& rpcs, std::vector<NetDelegate>& rpcsList, NetDelegate item);
  // Files one handler in the main or thread table by its cmd.
  void AddRpc(NetDelegate item);

  // Removes every handler of `target` (and every handler without a function); a name left
  // without handlers leaves the table.
  template <class T>
  void RemoveRpc(const std::shared_ptr<T>& target) {
    RemoveRpcOwner(std::weak_ptr<const void>(target));
  }
  void RemoveRpcOwner(const std::weak_ptr<const void>& owner);

  // Rebuilds both flat lists from the tables in map order; empty names stay.
  void UpdateRpcs();

  // The sweep: drops handlers whose function or owner is absent or gone, then rebuilds the
  // flat lists. Returns the number dropped.
  std::size_t RpcCheckUpdate();
  // Sweep worker body ("CheckRpcHandle"): while `connected()`: sleep 1 ms, RpcCheckUpdate and
  // `checkEventsUpdate` (may be empty); a failure goes to NDebug.LogError and the loop goes on.
  void CheckRpcHandle(const std::function<bool()>& connected, const std::function<void()>& checkEventsUpdate);

  // The handlers registered under `name` (copies, to run outside the lock).
  [[nodiscard]] std::vector<NetDelegate> FindRpcs(std::string_view name) const;
  [[nodiscard]] std::vector<NetDelegate> FindThreadRpcs(std::string_view name) const;
  // Snapshots of the four tables.
  [[nodiscard]] Dic RpcsDic() const;
  [[nodiscard]] std::vector<NetDelegate> Rpcs() const;
  [[nodiscard]] Dic TRpcsDic() const;
  [[nodiscard]] std::vector<NetDelegate> TRpcs() const;

 private:
  static bool HasOwnerLocked(const Dic& dic, const std::weak_ptr<const void>& owner);
  void UpdateRpcsLocked();

  mutable std::mutex mutex_;
  Dic RpcsDic_;
  std::vector<NetDelegate> Rpcs_;
  Dic TRpcsDic_;
  std::vector<NetDelegate> TRpcs_;
};

// The server's per-player table: exactly one handler per name. Any thread; one lock.
class RpcNameTable {
 public:
  // Registers every marked function of `target`. When a name is taken already nothing is
  // registered, the error "添加客户端私有Rpc错误！Rpc方法<name>使用同一函数名，…" goes to
  // NDebug.LogError and the result is false.
  template <class T>
  bool AddRpcHandle(const std::shared_ptr<T>& target, std::string* error = nullptr) {
    if (!target) return false;
    std::vector<NetDelegate> items;
    for (const auto& m : RpcMethodsOf<std::remove_const_t<T>>()) items.emplace_back(target, m, m->cmd);
    return AddAll(std::move(items), error);
  }
  // Copies `source`'s handlers; a name present already is skipped with the warning
  // "Rpc函数冲突(同名): <name>, 请修改函数名称! Rpc函数名是唯一的...". Returns the number copied.
  std::size_t CopyFrom(const RpcNameTable& source);
  // Removes every handler of `target`.
  template <class T>
  void RemoveRpc(const std::shared_ptr<T>& target) {
    RemoveOwner(std::weak_ptr<const void>(target));
  }
  void RemoveOwner(const std::weak_ptr<const void>& owner);

  [[nodiscard]] std::optional<NetDelegate> Find(std::string_view name) const;
  [[nodiscard]] std::size_t Count() const;

  static std::string DuplicateNameError(std::string_view name);
  static std::string ConflictWarning(std::string_view name);

 private:
  bool AddAll(std::vector<NetDelegate> items, std::string* error);

  mutable std::mutex mutex_;
  std::map<std::string, NetDelegate, std::less<>> table_;
};

}  // namespace net
