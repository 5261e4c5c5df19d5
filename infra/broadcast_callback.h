#pragma once
// One listener of a broadcast channel: a function called with (channel name, bundle or null),
// identified by its owner object together with its function. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "infra/callback_key.h"

namespace infra {

class DataBundle;

class BroadcastCallback {
 public:
  using Function = std::function<void(const std::string& key, DataBundle* bundle)>;

  // `method` of `owner`.
  template <class T>
  static BroadcastCallback Of(T* owner, void (T::*method)(const std::string&, DataBundle*)) {
    return BroadcastCallback(CallbackKey::OfMember(owner, method),
                             [owner, method](const std::string& k, DataBundle* b) { (owner->*method)(k, b); });
  }
  // A plain function.
  static BroadcastCallback Of(void (*fn)(const std::string&, DataBundle*)) {
    return BroadcastCallback(CallbackKey::OfFunction(fn), fn);
  }
  // Any callable, identified by `owner` and a `name` the owner picks.
  static BroadcastCallback Of(const void* owner, std::string name, Function fn) {
    return BroadcastCallback(CallbackKey::OfName(owner, std::move(name)), std::move(fn));
  }

  [[nodiscard]] const CallbackKey& Key() const { return key_; }
  [[nodiscard]] bool SameAs(const BroadcastCallback& other) const { return key_ == other.key_; }
  void operator()(const std::string& key, DataBundle* bundle) const {
    if (fn_) fn_(key, bundle);
  }

 private:
  BroadcastCallback(CallbackKey key, Function fn) : key_(std::move(key)), fn_(std::move(fn)) {}

  CallbackKey key_;
  Function fn_;
};

}  // namespace infra
