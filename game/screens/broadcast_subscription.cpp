/*
 * Ties a listener on a broadcast channel to the life of its owner. Listen drops the earlier
 * subscription before adding the new one, and m_channel records the channel to leave.
 */
#include "game/screens/broadcast_subscription.h"

#include "infra/broadcast_center.h"

namespace game::screens {
namespace {

constexpr const char* kListenerName = "screen";

infra::BroadcastCallback CallbackOf(const BroadcastSubscription* owner, std::function<void()> fn) {
  return infra::BroadcastCallback::Of(owner, kListenerName,
                                      [fn = std::move(fn)](const std::string&, infra::DataBundle*) {
                                        if (fn) fn();
                                      });
}

}  // namespace

void BroadcastSubscription::Listen(const std::string& channel, std::function<void()> onBroadcast) {
  Cancel();
  infra::BroadcastCenter::registerBroadcast(channel);
  // The channel is stored only on success, so an empty name means there is nothing to remove.
  if (infra::BroadcastCenter::addListener(channel, CallbackOf(this, std::move(onBroadcast)))) m_channel = channel;
}

void BroadcastSubscription::Cancel() {
  if (m_channel.empty()) return;
  // Built with an empty function: removal relies on the owner and listener name, not on the
  // callable.
  infra::BroadcastCenter::removeListener(m_channel, CallbackOf(this, {}));
  m_channel.clear();
}

}  // namespace game::screens
