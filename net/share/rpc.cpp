/*
 * Keeps tables of remote-call handlers by name, finds them for a caller and runs them on their
 * weakly held owners. RpcRegistry allows several handlers for one name and keeps each table twice,
 * as a map and as a flat list, which must change together under its lock. RpcNameTable allows one
 * handler for a name and adds a batch entirely or not at all. Lookups return copies, so a handler
 * runs without a lock and may itself register or remove handlers. CheckRpcHandle is a loop that
 * regularly sweeps out handlers whose owner is gone.
 */
#include "net/share/rpc.h"

#include <chrono>
#include <exception>
#include <thread>

#include "net/share/ndebug.h"

namespace net {

// ---- NetDelegate ----

RpcResult NetDelegate::Invoke(std::span<const Value> pars) const {
  if (!method || !method->invoke) return {false, "the handler has no function"};
  // The shared pointer keeps the owner in memory until the handler returns, even if the last other
  // reference goes meanwhile. Only the weak pointer counts here; NetOwnerExists is asked by Alive
  // alone.
  const std::shared_ptr<void> owner = target.lock();
  if (!owner) return {false, "the handler's owner no longer exists"};
  try {
    return method->invoke(owner.get(), pars);
  } catch (const std::exception& e) {
    return {false, e.what()};
  } catch (...) {
    return {false, "the handler failed"};
  }
}

const std::string& NetDelegate::BareName() const {
  // The result is a reference, so the empty name needs storage that outlives the call.
  static const std::string kEmpty;
  return method ? method->name : kEmpty;
}

bool NetDelegate::Alive() const {
  if (!method || !method->invoke || target.expired()) return false;
  // An empty exists_ means the owner type has no NetOwnerExists, and an unexpired pointer is then
  // enough.
  return !exists_ || exists_();
}

std::shared_ptr<const RpcMethod> NetDelegate::MakeCallbackMethod(
    std::string name, std::function<RpcResult(std::span<const Value>)> callback) {
  // The delegate then has no method: Invoke reports a failure and a sweep drops it.
  if (!callback) return nullptr;
  auto m = std::make_shared<RpcMethod>();
  m->name = name;
  m->description = std::move(name);
  // The owner pointer is ignored, since the callback carries what it needs. The argument count is
  // not checked against arity, which stays 0.
  m->invoke = [cb = std::move(callback)](void*, std::span<const Value> pars) { return cb(pars); };
  return m;
}

namespace detail {

std::string DescribeType(const std::type_info& cpp, const TypeInfo* (*lookup)()) {
  // The lookup comes as a plain function pointer so that this code need not be a template. Without
  // a registry entry the C++ name is used, whose form depends on the compiler.
  if (const TypeInfo* t = lookup()) return t->name;
  return cpp.name();
}

std::string ArgumentMismatch(std::size_t index, const Value& v, const std::string& expected) {
  std::string s = "argument ";
  // The index counts from 0, so the second argument is reported as "argument 1".
  s.append(std::to_string(index)).append(" is ");
  s.append(v.IsAbsent() ? std::string("absent") : v.TypeName());
  s.append(", the parameter is ").append(expected);
  return s;
}

std::string ArityMismatch(std::size_t expected, std::size_t got) {
  std::string s = "expects ";
  s.append(std::to_string(expected)).append(" arguments, got ").append(std::to_string(got));
  return s;
}

}  // namespace detail

// ---- RpcRegistry ----

void RpcRegistry::AddRpc(Dic& rpcs, std::vector<NetDelegate>& rpcsList, NetDelegate item) {
  // BareName refers into the item's method, so the name is used before the item is moved away in
  // the last line. The map gets a copy and the flat list the original.
  auto it = rpcs.find(item.BareName());
  if (it == rpcs.end()) it = rpcs.emplace(item.BareName(), std::vector<NetDelegate>()).first;
  it->second.push_back(item);
  rpcsList.push_back(std::move(item));
}

void RpcRegistry::AddRpc(NetDelegate item) {
  std::lock_guard lock(mutex_);
  // The delegate's own cmd decides, not the one in its method. The static overload takes no lock,
  // which matters because mutex_ cannot be locked twice by one thread.
  if (item.cmd == NetCmd::ThreadRpc) AddRpc(TRpcsDic_, TRpcs_, std::move(item));
  else AddRpc(RpcsDic_, Rpcs_, std::move(item));
}

bool RpcRegistry::HasOwnerLocked(const Dic& dic, const std::weak_ptr<const void>& owner) {
  for (const auto& [name, list] : dic)
    for (const NetDelegate& d : list)
      if (d.SameOwner(owner)) return true;
  return false;
}

void RpcRegistry::RemoveRpcOwner(const std::weak_ptr<const void>& owner) {
  std::lock_guard lock(mutex_);
  auto sweep = [&owner](Dic& dic, std::vector<NetDelegate>& flat) {
    std::vector<NetDelegate> rest;
    for (auto it = dic.begin(); it != dic.end();) {
      // Owners are compared by control block, so this also finds handlers of an owner that has
      // already been destroyed.
      std::erase_if(it->second, [&owner](const NetDelegate& d) { return d.SameOwner(owner) || !d.method; });
      if (it->second.empty()) {
        it = dic.erase(it);
      } else {
        rest.insert(rest.end(), it->second.begin(), it->second.end());
        ++it;
      }
    }
    // The flat list is rebuilt from the survivors, which changes its order from registration order
    // to name order.
    flat = std::move(rest);
  };
  sweep(RpcsDic_, Rpcs_);
  sweep(TRpcsDic_, TRpcs_);
}

void RpcRegistry::UpdateRpcsLocked() {
  // A name with an empty list adds nothing here but keeps its entry in the map.
  auto flatten = [](const Dic& dic) {
    std::vector<NetDelegate> flat;
    for (const auto& [name, list] : dic) flat.insert(flat.end(), list.begin(), list.end());
    return flat;
  };
  Rpcs_ = flatten(RpcsDic_);
  TRpcs_ = flatten(TRpcsDic_);
}

void RpcRegistry::UpdateRpcs() {
  std::lock_guard lock(mutex_);
  UpdateRpcsLocked();
}

std::size_t RpcRegistry::RpcCheckUpdate() {
  // Liveness is asked outside the lock: an owner's own check may take its own locks.
  std::vector<NetDelegate> all;
  {
    // The copies share the methods and hold the owners weakly, so they stay usable while other
    // threads change the tables.
    std::lock_guard lock(mutex_);
    all.reserve(Rpcs_.size() + TRpcs_.size());
    for (const auto* dic : {&RpcsDic_, &TRpcsDic_})
      for (const auto& [name, list] : *dic) all.insert(all.end(), list.begin(), list.end());
  }
  // These point into `all`, which must not change from here on.
  std::vector<const NetDelegate*> dead;
  for (const NetDelegate& d : all)
    if (!d.Alive()) dead.push_back(&d);
  if (dead.empty()) return 0;

  // The tables may have changed while unlocked, so the dead handlers are searched again by method
  // and owner instead of by position. Handlers of other owners added meanwhile stay. If one
  // handler was registered twice for an owner, both entries go and both are counted.
  std::lock_guard lock(mutex_);
  std::size_t dropped = 0;
  for (auto* dic : {&RpcsDic_, &TRpcsDic_})
    for (auto& [name, list] : *dic)
      dropped += std::erase_if(list, [&dead](const NetDelegate& d) {
        for (const NetDelegate* x : dead)
          if (x->method == d.method && !x->target.owner_before(d.target) && !d.target.owner_before(x->target))
            return true;
        return !d.method;
      });
  UpdateRpcsLocked();
  return dropped;
}

void RpcRegistry::CheckRpcHandle(const std::function<bool()>& connected,
                                 const std::function<void()>& checkEventsUpdate) {
  // An empty `connected` ends the loop at once. It is called outside the try block, so an
  // exception it throws leaves this method.
  while (connected && connected()) {
    // Sleeping comes first, so a sweep that fails every time still cannot spin without a pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    try {
      RpcCheckUpdate();
      if (checkEventsUpdate) checkEventsUpdate();
    } catch (const std::exception& e) {
      NDebug::LogError(std::string(e.what()));
    } catch (...) {
      NDebug::LogError("CheckRpcHandle failed");
    }
  }
}

std::vector<NetDelegate> RpcRegistry::FindRpcs(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // The map's transparent comparison takes the string_view directly, without building a string.
  const auto it = RpcsDic_.find(name);
  return it == RpcsDic_.end() ? std::vector<NetDelegate>() : it->second;
}

std::vector<NetDelegate> RpcRegistry::FindThreadRpcs(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = TRpcsDic_.find(name);
  return it == TRpcsDic_.end() ? std::vector<NetDelegate>() : it->second;
}

RpcRegistry::Dic RpcRegistry::RpcsDic() const {
  std::lock_guard lock(mutex_);
  return RpcsDic_;
}
std::vector<NetDelegate> RpcRegistry::Rpcs() const {
  std::lock_guard lock(mutex_);
  return Rpcs_;
}
RpcRegistry::Dic RpcRegistry::TRpcsDic() const {
  std::lock_guard lock(mutex_);
  return TRpcsDic_;
}
std::vector<NetDelegate> RpcRegistry::TRpcs() const {
  std::lock_guard lock(mutex_);
  return TRpcs_;
}

// ---- RpcNameTable ----

std::string RpcNameTable::DuplicateNameError(std::string_view name) {
  std::string s = "添加客户端私有Rpc错误！Rpc方法";
  s.append(name).append("使用同一函数名，这是不允许的，字典键值无法添加相同的函数名！");
  return s;
}

std::string RpcNameTable::ConflictWarning(std::string_view name) {
  std::string s = "Rpc函数冲突(同名): ";
  s.append(name).append(", 请修改函数名称! Rpc函数名是唯一的...");
  return s;
}

bool RpcNameTable::AddAll(std::vector<NetDelegate> items, std::string* error) {
  std::string message;
  {
    std::lock_guard lock(mutex_);
    // Catches duplicates inside the batch itself, such as two overloads that are both listed as
    // Load.
    std::map<std::string, bool, std::less<>> seen;
    for (const NetDelegate& d : items) {
      if (table_.contains(d.BareName()) || seen.contains(d.BareName())) {
        message = DuplicateNameError(d.BareName());
        break;
      }
      seen.emplace(d.BareName(), true);
    }
    // Insertion starts only once every name has passed, all under the same lock, so no other
    // thread can take a name between check and insertion.
    if (message.empty()) {
      for (NetDelegate& d : items) {
        // The name is copied out before the delegate that leads to it is moved.
        std::string name = d.BareName();
        table_.emplace(std::move(name), std::move(d));
      }
      return true;
    }
  }
  // Logging happens after the lock is released, so the log code cannot block or re-enter the
  // table.
  NDebug::LogError(message);
  if (error) *error = std::move(message);
  return false;
}

std::size_t RpcNameTable::CopyFrom(const RpcNameTable& source) {
  // Copying a table onto itself would report each of its names as a conflict.
  if (&source == this) return 0;
  std::map<std::string, NetDelegate, std::less<>> copy;
  {
    // The source is copied and unlocked before this table is locked. The two locks are never held
    // together, so two tables copying from each other cannot deadlock.
    std::lock_guard lock(source.mutex_);
    copy = source.table_;
  }
  std::vector<std::string> conflicts;
  std::size_t copied = 0;
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, d] : copy) {
      // The handler already present wins; the skipped names are collected and logged after
      // unlocking.
      if (table_.contains(name)) {
        conflicts.push_back(name);
        continue;
      }
      table_.emplace(name, std::move(d));
      ++copied;
    }
  }
  for (const std::string& name : conflicts) NDebug::LogWarning(ConflictWarning(name));
  return copied;
}

void RpcNameTable::RemoveOwner(const std::weak_ptr<const void>& owner) {
  std::lock_guard lock(mutex_);
  // The name is free again afterwards, so another owner can register it.
  std::erase_if(table_, [&owner](const auto& entry) { return entry.second.SameOwner(owner); });
}

std::optional<NetDelegate> RpcNameTable::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto it = table_.find(name);
  if (it == table_.end()) return std::nullopt;
  // Returns a copy, which stays callable after the entry is removed, as long as the owner lives.
  return it->second;
}

std::size_t RpcNameTable::Count() const {
  std::lock_guard lock(mutex_);
  return table_.size();
}

}  // namespace net
