/*
 * Awake finds the fill object and records its full width and position; SetUIRate then derives each
 * bar state from those records, so Awake has to run while the fill is still at full size.
 */
#include "game/core/hp_ui.h"

#include "engine/core/game_object.h"
#include "engine/ui/field_view.h"

namespace game {

void HPUI::Awake() {
  engine::GameObject* fill = m_image.get();
  if (fill == nullptr || !fill->transform().IsChildOf(transform())) {
    engine::Transform* found = transform().Find(kFillName);
    m_image = found ? &found->gameObject() : nullptr;
  }
  if (engine::GameObject* f = m_image.get()) {
    m_fullWidth = f->transform().localScale().x;
    m_fullX = f->transform().localPosition().x;
    if (const auto* shape = f->GetComponent<engine::ui::ShapeRenderer>()) m_shapeWidth = shape->size.x;
  }
}

void HPUI::SetUIRate(float value) {
  m_value = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
  if (engine::GameObject* fill = m_image.get()) {
    // Shrinks from the right: the bar's left end stays where it was.
    engine::Transform& t = fill->transform();
    const engine::Vector3 s = t.localScale();
    const engine::Vector3 p = t.localPosition();
    t.SetLocalScale({m_fullWidth * m_value, s.y, s.z});
    // With full x 0, shape width 100 and scale 1, a rate of 0.25 moves the centre to -37.5; the
    // left end stays at -50.
    t.SetLocalPosition({m_fullX - m_shapeWidth * m_fullWidth * (1.0f - m_value) * 0.5f, p.y, p.z});
  }
}

}  // namespace game
