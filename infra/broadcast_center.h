#pragma once
// Named broadcast channels: listeners subscribe to a registered channel and are called with the
// channel name and an optional DataBundle. One process-wide instance; main thread only.

#include <map>
#include <memory>
#include <string>

#include "infra/broadcast_callback.h"
#include "infra/broadcast_handler.h"
#include "infra/data_bundle.h"

namespace infra {

class BroadcastCenter {
 public:
  [[nodiscard]] static BroadcastCenter& Instance();

  // Creates an empty channel; false, and no change, when it exists.
  static bool registerBroadcast(const std::string& key);
  // Removes the channel and its listeners; nothing when absent.
  static void removeBroadCast(const std::string& key);
  static void clearAllBroadCasts();

  // Appends `act`; false, and no change, when the channel does not exist.
  static bool addListener(const std::string& key, BroadcastCallback act);
  // Removes every registration of `act` from the channel (or from every channel).
  static void removeListener(const std::string& key, const BroadcastCallback& act);
  static void removeAllListenersByActions(const BroadcastCallback& act);

  // Calls the channel's listeners in order with (key, bundle). On a registered channel the
  // bundle is then cleared and returned to the pool: the caller must not use it again. On an
  // unknown channel nothing happens and the bundle is left as it is.
  static void BoradCast(const std::string& key, const std::shared_ptr<DataBundle>& bundle = nullptr);

  [[nodiscard]] static bool HasChannel(const std::string& key);
  // Listeners of the channel; 0 when it does not exist.
  [[nodiscard]] static std::size_t ListenerCount(const std::string& key);

 private:
  BroadcastCenter() = default;

  // Handlers are shared so that a channel removed during its own broadcast stays alive until
  // the broadcast ends.
  std::map<std::string, std::shared_ptr<BroadcastHandler>> m_callbacks;
};

}  // namespace infra
