#pragma once
// LookCamaer: a billboard. It grows its `m_slider` child in over half a second when created,
// and keeps facing the scene object named "forward". Main thread only.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace infra {

class LookCamaer : public engine::Behaviour<LookCamaer> {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";
  static constexpr const char* kForwardName = "forward";

  engine::Ref<engine::GameObject> m_slider;

  // Shrinks m_slider to nothing, faces the main camera (the object tagged "MainCamera", when
  // there is one) and tweens m_slider back to scale 1 in 0.5 seconds.
  void Awake() override;
  // Faces the object named "forward", looked up every frame; nothing when there is none.
  void Update() override;
};

}  // namespace infra
