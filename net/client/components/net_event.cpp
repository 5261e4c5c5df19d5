/*
 * Keeps lists of conditions, timed events and callbacks, and runs them either in the host's Update
 * call or on background workers. Adding a background item stores it under its list's lock and then
 * starts that list's worker if it is not running yet. Update and the workers share one pattern:
 * take items out under the lock, run them unlocked, then put back those that are to be asked
 * again. Callbacks may therefore add further items without deadlocking.
 */
#include "net/client/components/net_event.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "net/client/worker_threads.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// `time` is the next moment the event is due and `period` the gap in milliseconds after each run.
// While its condition runs, the event is out of the list, so no other pass can pick it up.
struct TaskEvent {
  NetEvent::Condition func;
  Clock::time_point time;
  std::int32_t period = 0;
  OwnerAlive owner;
};

struct Ev1 {
  std::function<void(const std::vector<std::any>&)> action;
  std::vector<std::any> pars;
};

// True when the condition asked to be removed: it returned true or failed.
bool Done(const NetEvent::Condition& func) {
  try {
    // An empty condition counts as done and is dropped at its first turn instead of being called.
    return !func || func();
  } catch (...) {
    return true;
  }
}

// An empty check means there is no owner to lose, so the item stays. A check that throws counts as
// a lost owner, which removes the item.
bool OwnerGone(const OwnerAlive& owner) {
  try {
    return owner && !owner();
  } catch (...) {
    return true;
  }
}

// Every list of the facility and its workers; one lock per list.
class NetEventState {
 public:
  // The static local is built once, on first use, even when several threads arrive together. At
  // process exit its destructor asks the workers to stop and joins them.
  static NetEventState& Get() {
    static NetEventState state;
    return state;
  }

  // Guards both main-thread lists, so Update can take them in one step.
  std::mutex mainMutex;
  std::vector<NetEvent::Condition> updateEvents;
  std::deque<std::pair<std::function<void(const std::any&)>, std::any>> updateEvents1;

  void AddTimed(TaskEvent e) {
    {
      // The lock is released before StartOnce takes startMutex_, so the two are never held
      // together here.
      std::lock_guard lock(taskMutex_);
      taskEvents_.push_back(std::move(e));
    }
    StartOnce(
        thread_, [this](std::stop_token s) { TimedLoop(s); }, "NetEventTask");
  }
  void AddPolled(NetEvent::Condition func, OwnerAlive owner) {
    {
      std::lock_guard lock(polledMutex_);
      taskEvents1_.emplace_back(std::move(func), std::move(owner));
    }
    StartOnce(
        thread1_, [this](std::stop_token s) { PolledLoop(s); }, "NetEventTask1");
  }
  void Run(std::function<void()> call) {
    {
      std::lock_guard lock(tasksMutex_);
      tasks_.push_back(std::move(call));
    }
    StartOnce(
        thread2_, [this](std::stop_token s) { TasksLoop(s); }, "NetEventRun");
  }
  void Run(Ev1 ev) {
    {
      std::lock_guard lock(tasksMutex_);
      tasks1_.push_back(std::move(ev));
    }
    StartOnce(
        thread3_, [this](std::stop_token s) { Tasks1Loop(s); }, "NetEventRun1");
  }

 private:
  NetEventState() = default;
  // Workers are declared last so they stop before the lists they walk go away.

  void StartOnce(std::jthread& thread, std::function<void(std::stop_token)> body, const char* name) {
    std::lock_guard lock(startMutex_);
    // Nothing joins or detaches these threads before destruction, so a started worker stays
    // joinable and each is launched at most once.
    if (thread.joinable()) return;
    thread = std::jthread([body = std::move(body), name](std::stop_token s) {
      NameThisThread(name);
      body(s);
    });
  }

  void TimedLoop(std::stop_token stop) {
    while (SleepFor(stop, std::chrono::milliseconds(1))) {
      std::vector<TaskEvent> due;
      const auto now = Clock::now();
      {
        std::lock_guard lock(taskMutex_);
        for (auto it = taskEvents_.begin(); it != taskEvents_.end();) {
          if (now < it->time) {
            ++it;
            continue;
          }
          // The next due time counts from this pass, not from the previous due time. An event due
          // at 100 ms with period 50, picked up at 103 ms, is next due at 153 ms, and missed
          // periods are not made up. It must be set before the event is moved out in the next
          // line.
          it->time = now + std::chrono::milliseconds(it->period);
          due.push_back(std::move(*it));
          it = taskEvents_.erase(it);
        }
      }
      std::vector<TaskEvent> keep;
      // The owner is asked first, so a condition whose owner is gone is dropped without being
      // called.
      for (auto& e : due)
        if (!OwnerGone(e.owner) && !Done(e.func)) keep.push_back(std::move(e));
      std::lock_guard lock(taskMutex_);
      // Events that ran go to the back, so the list is not ordered by due time and each pass scans
      // all of it.
      for (auto& e : keep) taskEvents_.push_back(std::move(e));
    }
  }

  void PolledLoop(std::stop_token stop) {
    while (SleepFor(stop, std::chrono::milliseconds(1))) {
      std::vector<std::pair<NetEvent::Condition, OwnerAlive>> current;
      {
        std::lock_guard lock(polledMutex_);
        // Leaves an empty list behind; conditions added while this batch runs collect there and
        // are first asked on the next pass.
        current.swap(taskEvents1_);
      }
      std::vector<std::pair<NetEvent::Condition, OwnerAlive>> keep;
      for (auto& [func, owner] : current)
        if (!OwnerGone(owner) && !Done(func)) keep.emplace_back(std::move(func), std::move(owner));
      std::lock_guard lock(polledMutex_);
      // Kept conditions go in front of those added meanwhile, which preserves the order of
      // registration.
      taskEvents1_.insert(taskEvents1_.begin(), std::make_move_iterator(keep.begin()),
                          std::make_move_iterator(keep.end()));
    }
  }

  void TasksLoop(std::stop_token stop) {
    while (SleepFor(stop, std::chrono::milliseconds(1))) {
      std::function<void()> call;
      {
        std::lock_guard lock(tasksMutex_);
        // Leaves the block, and so releases the lock, before the next wait. One call is taken per
        // pass, so 10 queued calls need 10 passes, and a slow call holds up those behind it.
        if (tasks_.empty()) continue;
        call = std::move(tasks_.front());
        tasks_.pop_front();
      }
      try {
        if (call) call();
      } catch (...) {
      }
    }
  }

  void Tasks1Loop(std::stop_token stop) {
    while (SleepFor(stop, std::chrono::milliseconds(1))) {
      Ev1 ev;
      {
        std::lock_guard lock(tasksMutex_);
        if (tasks1_.empty()) continue;
        // Moved out together with its arguments, so they stay alive for the call after the queue
        // entry is gone.
        ev = std::move(tasks1_.front());
        tasks1_.pop_front();
      }
      try {
        if (ev.action) ev.action(ev.pars);
      } catch (...) {
      }
    }
  }

  std::mutex taskMutex_;
  std::vector<TaskEvent> taskEvents_;
  std::mutex polledMutex_;
  std::vector<std::pair<NetEvent::Condition, OwnerAlive>> taskEvents1_;
  std::mutex tasksMutex_;
  std::deque<std::function<void()>> tasks_;
  std::deque<Ev1> tasks1_;
  std::mutex startMutex_;
  std::jthread thread_, thread1_, thread2_, thread3_;
};

}  // namespace

void NetEvent::AddEvent(Condition func) {
  auto& s = NetEventState::Get();
  std::lock_guard lock(s.mainMutex);
  s.updateEvents.push_back(std::move(func));
}

void NetEvent::AddMainThreadEvent(std::function<void(const std::any&)> action, std::any obj) {
  auto& s = NetEventState::Get();
  std::lock_guard lock(s.mainMutex);
  s.updateEvents1.emplace_back(std::move(action), std::move(obj));
}

void NetEvent::AddTaskEvent(Condition func, std::int32_t dueTime, std::int32_t period, OwnerAlive owner) {
  // The due time is fixed here, when the event is added; a `dueTime` of 0 makes it due on the
  // worker's next pass.
  NetEventState::Get().AddTimed(
      TaskEvent{std::move(func), Clock::now() + std::chrono::milliseconds(dueTime), period, std::move(owner)});
}

void NetEvent::AddTaskEvent(Condition func, OwnerAlive owner) {
  NetEventState::Get().AddPolled(std::move(func), std::move(owner));
}

void NetEvent::Run(std::function<void()> call) { NetEventState::Get().Run(std::move(call)); }

void NetEvent::Run(std::function<void(const std::vector<std::any>&)> call, std::vector<std::any> pars) {
  NetEventState::Get().Run(Ev1{std::move(call), std::move(pars)});
}

// The conditions are asked outside the lock, so a condition may add more (they wait for the
// next frame); the callbacks queued before this frame run in order, once each.
void NetEvent::Update() {
  auto& s = NetEventState::Get();
  std::vector<Condition> conditions;
  std::deque<std::pair<std::function<void(const std::any&)>, std::any>> callbacks;
  {
    std::lock_guard lock(s.mainMutex);
    conditions.swap(s.updateEvents);
    // Both lists are taken together before anything runs, so a callback queued by one of the
    // conditions below waits for the next Update.
    callbacks.swap(s.updateEvents1);
  }
  std::vector<Condition> keep;
  for (auto& c : conditions)
    if (!Done(c)) keep.push_back(std::move(c));
  for (auto& [action, obj] : callbacks) {
    try {
      if (action) action(obj);
    } catch (...) {
    }
  }
  std::lock_guard lock(s.mainMutex);
  // Conditions that stay go ahead of any added during this call, so they keep their order from
  // frame to frame.
  s.updateEvents.insert(s.updateEvents.begin(), std::make_move_iterator(keep.begin()),
                        std::make_move_iterator(keep.end()));
}

}  // namespace net
