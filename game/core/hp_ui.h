#pragma once
// HPUI: a monster's health bar. Holds the shown fraction (current / full hit points) and, when
// it has one, scales its fill object along x to match. Main thread only.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class HPUI : public engine::Behaviour<HPUI> {
 public:
  // Name of the child object that is the bar's fill (looked up under this object at Awake).
  static constexpr const char* kFillName = "fill";

  // Sets the bar to `value`, clamped into 0..1 (NaN shows an empty bar).
  void SetUIRate(float value);
  [[nodiscard]] float GetUIRate() const { return m_value; }

  void Awake() override;

  engine::Ref<engine::GameObject> m_image;  // the fill; resolved from kFillName when unset

 private:
  float m_value = 1.0f;
  float m_fullWidth = 1.0f;
  float m_fullX = 0.0f;  // the fill's centre when full
  float m_shapeWidth = 1.0f;
};

}  // namespace game
