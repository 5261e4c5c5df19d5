#pragma once
// The stand-in ad on screen: while the stand-in SDK shows an ad, a full-screen layer with a
// countdown and a close button covers the game (closing before the end gives no reward).
// Lives across scene loads. Main thread.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace platform {
class StandInAdProvider;
}

namespace idle_archer {

class AdOverlay : public engine::Behaviour<AdOverlay> {
 public:
  // Creates the kept-alive overlay object for `sdk`.
  static AdOverlay& Create(std::shared_ptr<platform::StandInAdProvider> sdk);

  void Update() override;
  [[nodiscard]] bool Visible() const;

 private:
  std::shared_ptr<platform::StandInAdProvider> m_sdk;
  engine::Ref<engine::GameObject> m_layer;
  engine::Ref<engine::GameObject> m_countdown;
};

}  // namespace idle_archer
