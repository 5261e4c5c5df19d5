#pragma once
// A screen's listener on a broadcast channel ("RefreshPet", "RefreshMainUI"), removed when the
// subscription is cancelled or destroyed, so a destroyed panel is never called. A copy (an
// Instantiate of the owning component) starts unsubscribed. Main thread.
//
//   m_onPets.Listen(infra::IdleEvent::RefreshPet, [this] { RefreshScroll(); });

#include <functional>
#include <string>

namespace game::screens {

class BroadcastSubscription {
 public:
  BroadcastSubscription() = default;
  BroadcastSubscription(const BroadcastSubscription&) {}
  BroadcastSubscription& operator=(const BroadcastSubscription&) = delete;
  ~BroadcastSubscription() { Cancel(); }

  // Calls `onBroadcast` on every broadcast of `channel` (registered when missing); replaces an
  // earlier subscription of this object.
  void Listen(const std::string& channel, std::function<void()> onBroadcast);
  void Cancel();
  [[nodiscard]] bool IsListening() const { return !m_channel.empty(); }

 private:
  std::string m_channel;
};

}  // namespace game::screens
