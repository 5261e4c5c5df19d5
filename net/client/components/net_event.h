#pragma once
// NetEvent: process-wide polled conditions, timed events and queued callbacks. The main-thread
// lists run when the host calls Update once per rendered frame (the engine-side component does
// that); the others run on four background workers started on first use, which poll every 1 ms
// and run until the process ends. Every function may be called from any thread; failures of
// conditions, events and callbacks are swallowed.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace net {

// Whether the object that owns a condition still exists. Empty: the condition has no owner and
// is always run.
using OwnerAlive = std::function<bool()>;

// The owner check for `owner`: held weakly, and asked NetOwnerExists() when the type has it.
template <class T>
OwnerAlive OwnerOf(const std::shared_ptr<T>& owner) {
  std::weak_ptr<T> weak = owner;
  return [weak] {
    const auto p = weak.lock();
    if constexpr (requires(const T& t) {
                    { t.NetOwnerExists() } -> std::convertible_to<bool>;
                  })
      return p && p->NetOwnerExists();
    else return p != nullptr;
  };
}

class NetEvent {
 public:
  using Condition = std::function<bool()>;

  // A main-thread condition, asked once per Update until it returns true (or fails).
  static void AddEvent(Condition func);
  // `action(obj)` once, during the next Update.
  static void AddMainThreadEvent(std::function<void(const std::any&)> action, std::any obj);
  // A timed event: first due after `dueTime` ms, then every `period` ms until it returns true.
  // Dropped uncalled once its owner is gone.
  static void AddTaskEvent(Condition func, std::int32_t dueTime, std::int32_t period, OwnerAlive owner = {});
  // A background condition, asked every 1 ms until it returns true. Dropped uncalled once its
  // owner is gone.
  static void AddTaskEvent(Condition func, OwnerAlive owner = {});
  // `call` once on the first queue's worker; `call(pars)` once on the second's.
  static void Run(std::function<void()> call);
  static void Run(std::function<void(const std::vector<std::any>&)> call, std::vector<std::any> pars);

  // The once-per-frame step: the main-thread conditions in order, then the queued callbacks.
  static void Update();
};

}  // namespace net
