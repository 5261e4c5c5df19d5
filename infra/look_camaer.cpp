/*
 * Pops a slider child in and turns the object towards a scene object; each lookup is tested for
 * null, so a missing object skips only its own step.
 */
#include "infra/look_camaer.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace infra {

void LookCamaer::Awake() {
  if (engine::GameObject* slider = m_slider.get()) slider->transform().SetLocalScale(engine::Vector3::zero());
  if (engine::GameObject* camera = engine::GameObject::FindWithTag(kMainCameraTag))
    transform().LookAt(camera->transform().position());
  if (engine::GameObject* slider = m_slider.get()) engine::Tween::Scale(*slider, engine::Vector3::one(), 0.5f);
}

void LookCamaer::Update() {
  // Looked up by name on each call, so a target that appears or is replaced later is picked up.
  if (engine::GameObject* target = engine::GameObject::Find(kForwardName))
    transform().LookAt(target->transform().position());
}

}  // namespace infra
