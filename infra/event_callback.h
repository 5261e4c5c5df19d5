#pragma once
// One listener of a typed event: a function of 0 to 4 arguments whose types are part of its
// type, identified by its owner object together with its function. Main thread only.

#include <functional>
#include <string>
#include <utility>

#include "infra/callback_key.h"

namespace infra {

template <class... Args>
class EventCallback {
  static_assert(sizeof...(Args) <= 4, "typed events take at most four arguments");

 public:
  using Function = std::function<void(Args...)>;

  // `method` of `owner`.
  template <class T>
  static EventCallback Of(T* owner, void (T::*method)(Args...)) {
    return EventCallback(CallbackKey::OfMember(owner, method),
                         [owner, method](Args... args) { (owner->*method)(args...); });
  }
  // A plain function.
  static EventCallback Of(void (*fn)(Args...)) { return EventCallback(CallbackKey::OfFunction(fn), fn); }
  // Any callable, identified by `owner` and a `name` the owner picks.
  static EventCallback Of(const void* owner, std::string name, Function fn) {
    return EventCallback(CallbackKey::OfName(owner, std::move(name)), std::move(fn));
  }

  [[nodiscard]] const CallbackKey& Key() const { return key_; }
  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }

 private:
  EventCallback(CallbackKey key, Function fn) : key_(std::move(key)), fn_(std::move(fn)) {}

  CallbackKey key_;
  Function fn_;
};

}  // namespace infra
