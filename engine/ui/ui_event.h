#pragma once
// A list of listeners that a widget calls when something happens (a click, a new value).
// Listeners added while it runs are called from the next Invoke on. Main thread.

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  [[nodiscard]] size_t Count() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // A copy, so a listener may add or remove listeners (or destroy the widget's object).
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace engine::ui
