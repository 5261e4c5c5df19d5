/*
 * Paints one frame back to front, splitting the field into two passes so that its texts cover the
 * world canvases; the caller presents the result or saves it.
 */
#include "engine/backend/sdl/world_drawing.h"

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/core/world.h"
#include "engine/ui/field_view.h"
#include "engine/ui/ui_system.h"

namespace engine::sdl {

void DrawWorldFrame(World& world, SdlPainter& painter, ui::Color clear) {
  painter.BeginFrame(clear);
  auto& field = world.Service<ui::FieldView>();
  auto& ui = world.Service<ui::UiSystem>();
  field.Draw(painter, painter.CanvasSize(), ui::FieldLayer::Shapes);
  ui.DrawWorldCanvases(painter);
  field.Draw(painter, painter.CanvasSize(), ui::FieldLayer::Texts);
  ui.DrawScreenCanvases(painter);
}

}  // namespace engine::sdl
