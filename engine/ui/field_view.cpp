/*
 * Draws a world's shapes and text meshes on a 2D canvas, looking down on the x–z plane. DrawField
 * collects the enabled components, sorts shapes by sorting order and then height, and draws texts
 * last. The leading run of static shapes goes through the painter's cached layer, keyed by
 * StaticLayerKey; the remaining shapes are drawn directly by DrawShape. FieldCamera supplies the
 * mapping between world and canvas.
 */
#include "engine/ui/field_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/painter.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine::ui {

Vec2 FieldCamera::ToCanvas(Vector3 w, Vec2 canvas) const {
  float upp = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
  // Height shifts a point along canvas y. On an 800 by 600 canvas centred on the origin, with 0.01
  // units per pixel and height factor 0.5, (2, 2, 1) lands at x 400 + 200 = 600 and y 300 + 200 =
  // 500.
  return {canvas.x * 0.5f + (w.x - centre.x) / upp, canvas.y * 0.5f + (w.z - centre.z + w.y * heightFactor) / upp};
}

Vector3 FieldCamera::ToWorld(Vec2 p, Vec2 canvas) const {
  float upp = unitsPerPixel > 0.0f ? unitsPerPixel : 1.0f;
  // Inverse of ToCanvas for the ground plane y = 0; a raised point does not map back to its own z,
  // since its height was folded into canvas y.
  return {centre.x + (p.x - canvas.x * 0.5f) * upp, 0.0f, centre.z + (p.y - canvas.y * 0.5f) * upp};
}

namespace {

struct Item {
  ShapeRenderer* shape;
  float height;
};

// Covers the camera, canvas and shape values that DrawShape reads, so a static shape that does
// change yields a new key and a new recording. Anything DrawShape starts to read must be added
// here too.
std::uint64_t StaticLayerKey(const std::vector<Item>& shapes, std::size_t count, const FieldCamera& camera,
                             Vec2 canvas) {
  LayerKey key;
  key.Add(camera.centre);
  key.Add(camera.unitsPerPixel);
  key.Add(camera.heightFactor);
  key.Add(canvas);
  for (std::size_t i = 0; i < count; ++i) {
    const ShapeRenderer& s = *shapes[i].shape;
    const Transform& t = s.transform();
    key.Add(s.shape);
    key.Add(s.color);
    key.Add(s.size);
    key.Add(s.sprite);
    key.Add(s.sortingOrder);
    key.Add(t.position());
    key.Add(t.rotation());
    key.Add(t.lossyScale());
  }
  return key.value();
}

void DrawShape(ShapeRenderer& s, IPainter& painter, const FieldCamera& camera, Vec2 canvas, std::vector<Vec2>& pts) {
  const float upp = camera.unitsPerPixel > 0.0f ? camera.unitsPerPixel : 1.0f;
  const Rect view{0, 0, canvas.x, canvas.y};
  Transform& t = s.transform();
  Vector3 scale = t.lossyScale();
  float hx = s.size.x * scale.x * 0.5f, hz = s.size.y * scale.z * 0.5f;
  Vector3 centre = t.position();
  Vec2 c = camera.ToCanvas(centre, canvas);
  // Larger half side in pixels, used to skip shapes outside the canvas and to choose the outline's
  // detail: 150 pixels give 50 segments.
  float reach = std::max(std::abs(hx), std::abs(hz)) / upp;
  if (c.x + reach < view.x || c.x - reach > view.Right() || c.y + reach < view.y || c.y - reach > view.Top()) return;
  // The shape's outline in its own x–z plane, turned with the object, projected.
  const int segments = std::clamp(int(reach / 3.0f), 16, 120);
  if (!s.sprite.empty()) {
    Vec2 corner = camera.ToCanvas(centre + Vector3{-std::abs(hx), 0.0f, -std::abs(hz)}, canvas);
    Rect box{corner.x, corner.y, 2 * std::abs(hx) / upp, 2 * std::abs(hz) / upp};
    // When the painter reports that it did not draw the picture, the code below fills the polygon
    // instead. The picture's box does not turn with the object; the polygon does.
    if (painter.DrawPicture(s.sprite, box, s.color)) return;
  }
  const std::vector<Vec2> local = ShapePolygon(s.shape, {-hx, -hz, 2 * hx, 2 * hz}, segments);
  const Quaternion q = t.rotation();
  pts.clear();
  for (const Vec2& p : local) {
    Vector3 w = centre + q * Vector3{p.x, 0.0f, p.y};
    pts.push_back(camera.ToCanvas(w, canvas));
  }
  painter.FillPolygon(pts, s.color);
}

}  // namespace

void DrawField(World& world, IPainter& painter, const FieldCamera& camera, Vec2 canvas, FieldLayer layer) {
  std::vector<Item> shapes;
  std::vector<TextMesh*> texts;
  world.VisitLoadedComponents(false, [&](Component& c) {
    if (!c.enabled()) return true;
    if (auto* s = dynamic_cast<ShapeRenderer*>(&c)) {
      if (layer != FieldLayer::Texts) shapes.push_back({s, s->transform().position().y});
    } else if (auto* t = dynamic_cast<TextMesh*>(&c)) {
      if (layer != FieldLayer::Shapes) texts.push_back(t);
    }
    return true;
  });
  // A stable sort keeps shapes with equal order and height in visiting order, so ties resolve the
  // same way while that order holds.
  std::stable_sort(shapes.begin(), shapes.end(), [](const Item& a, const Item& b) {
    if (a.shape->sortingOrder != b.shape->sortingOrder) return a.shape->sortingOrder < b.shape->sortingOrder;
    return a.height < b.height;
  });
  std::vector<Vec2> pts;
  // Counts static shapes up to the first moving one. In static, static, moving, static the result
  // is 2: caching the last one as well would draw it beneath the moving shape.
  std::size_t first = 0;
  while (first < shapes.size() && shapes[first].shape->isStatic) ++first;
  if (first > 0) {
    const std::uint64_t key = StaticLayerKey(shapes, first, camera, canvas);
    // False means there is no layer to reuse for this key, so the shapes are drawn once between
    // Begin and End to record it.
    if (!painter.DrawCachedLayer(key)) {
      painter.BeginCachedLayer(key);
      for (std::size_t i = 0; i < first; ++i) DrawShape(*shapes[i].shape, painter, camera, canvas, pts);
      painter.EndCachedLayer();
    }
  }
  for (std::size_t i = first; i < shapes.size(); ++i) DrawShape(*shapes[i].shape, painter, camera, canvas, pts);
  for (TextMesh* m : texts) {
    if (m->text.empty()) continue;
    Transform& t = m->transform();
    float scale = std::abs(t.lossyScale().x);
    int size = int(std::lround(float(m->fontSize) * scale));
    // Text scaled down to less than 2 is skipped: font size 20 at scale 0.05 rounds to 1.
    if (size < 2) continue;
    Vec2 c = camera.ToCanvas(t.position(), canvas);
    std::vector<TextRun> runs = ParseRichText(m->text, {m->color, size, m->bold});
    TextLayout layout = LayoutText(runs, 0, false, painter.Metrics());
    // The anchor is resolved here from the measured width, so PaintLayout gets left alignment.
    // With width 80 and c.x 200, the left edge is 200, 120 or 160 for left, right and centre.
    float left = m->anchor == HAlign::Left    ? c.x
                 : m->anchor == HAlign::Right ? c.x - layout.width
                                              : c.x - layout.width * 0.5f;
    Rect box{left, c.y - layout.height * 0.5f, layout.width, layout.height};
    PaintLayout(painter, layout, box, HAlign::Left, VAlign::Middle, Color::White());
  }
}

}  // namespace engine::ui
