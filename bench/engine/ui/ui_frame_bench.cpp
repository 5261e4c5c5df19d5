// One frame of a scene with 200 field shapes and 100 UI texts: drawn by the SDL software
// renderer into a 720×1280 surface, and the same tree in the headless backend.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_loop.h"
#include "engine/backend/sdl/font_finder.h"
#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/field_view.h"
#include "engine/ui/image.h"
#include "engine/ui/painter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

class Spin : public Behaviour<Spin> {
 public:
  float angle = 0;
  float radius = 5;
  void Update() override {
    angle += Time::deltaTime();
    // The angle is in radians and grows by one per second, so the shape circles the origin and its
    // position changes from frame to frame.
    transform().SetPosition({std::cos(angle) * radius, 0, std::sin(angle) * radius});
  }
};

// Builds the scene; every `changing`-th text shows a new number each frame.
struct Scene {
  // Plain pointers to texts that belong to the scene's objects, so Change may be called only while
  // the world they were built in is alive.
  std::vector<ui::Text*> counters;
  void Build(int changingEvery) {
    for (int i = 0; i < 200; ++i) {
      GameObject& go = GameObject::Create("shape");
      auto& spin = go.AddComponent<Spin>();
      // Start angles and radii are spread out so the shapes do not lie on one spot: shape 13
      // starts at 1.3 radians on a circle of radius 5.
      spin.angle = float(i) * 0.1f;
      spin.radius = 2.0f + float(i % 10);
      // The red value runs from 50 to 249, so it stays within a byte.
      go.AddComponent<ui::ShapeRenderer>(ui::Shape(i % 3), ui::Color::Bytes(50 + i % 200, 120, 200),
                                         ui::Vec2{0.8f, 0.8f});
    }
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    for (int i = 0; i < 100; ++i) {
      GameObject& go = GameObject::Create("text", &canvas.transform());
      auto& rt = go.AddComponent<ui::RectTransform>(ui::Vec2{0, 0}, ui::Vec2{0, 0}, ui::Vec2{0, 0}, ui::Vec2{340, 40});
      // Two columns 360 apart and 50 rows 25 apart: text 7 is offset by (360, 75), and the last
      // row by 1225.
      rt.SetAnchoredPosition({float(i % 2) * 360.0f, float(i / 2) * 25.0f});
      auto& t = go.AddComponent<ui::Text>("攻击:" + std::to_string(i * 37) + " 暴击率:12%", 22, ui::Color::White());
      t.alignment = ui::HAlign::Left;
      // The test for 0 comes first because i % 0 is undefined. With 10, texts 0, 10, ... 90 are
      // collected, ten in total.
      if (changingEvery > 0 && i % changingEvery == 0) counters.push_back(&t);
    }
  }
  void Change(std::int64_t frame) {
    std::int64_t k = 0;
    // Adding k makes the numbers differ within a frame as well as between frames: frame 3 shows
    // 3001, 3002 and so on, and frame 4 starts at 4001. No text can be reused from an earlier
    // frame.
    for (ui::Text* t : counters) t->text = "金币:" + std::to_string(frame * 1000 + ++k);
  }
};

ui::FieldCamera Camera() {
  ui::FieldCamera c;
  c.unitsPerPixel = 0.03f;
  return c;
}

void SdlFrame(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  sdl::SdlFonts fonts;
  auto font = sdl::FindCjkFont("");
  if (!font.path || !fonts.Open(*font.path, nullptr)) {
    state.SkipWithError("no CJK font");
    return;
  }
  {
    // The painter is given the renderer, so this block ends the painter's life before
    // SDL_DestroyRenderer runs below.
    auto painter = std::make_unique<sdl::SdlPainter>(renderer, fonts);
    HeadlessLoop loop;
    Scene scene;
    scene.Build(int(state.range(0)));
    auto& ui = loop.world().Service<ui::UiSystem>();
    const ui::FieldCamera camera = Camera();
    std::int64_t frame = 0;
    for (auto _ : state) {
      // The texts change before the step, so the step and the drawing of this frame both work with
      // the new strings.
      scene.Change(++frame);
      loop.Step(1);
      painter->BeginFrame(ui::Color::Black());
      ui::DrawField(loop.world(), *painter, camera, {720, 1280});
      // The UI is drawn after the field so that it lies on top of it.
      ui.Draw(*painter);
      painter->EndFrame();
      SDL_RenderPresent(renderer);
    }
    // An average over the timed frames, read while the painter still exists.
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(double(painter->TextRenders()) / double(state.iterations()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
// Argument: every n-th text changes each frame (0: none change).
BENCHMARK(SdlFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

void HeadlessFrame(benchmark::State& state) {
  HeadlessLoop loop;
  Scene scene;
  scene.Build(int(state.range(0)));
  auto& ui = loop.world().Service<ui::UiSystem>();
  ui::RecordingPainter painter;
  const ui::FieldCamera camera = Camera();
  std::int64_t frame = 0;
  for (auto _ : state) {
    scene.Change(++frame);
    loop.Step(1);
    // The painter is reused, so it is emptied first; otherwise the calls of earlier frames would
    // stay in its record.
    painter.Clear();
    ui::DrawField(loop.world(), painter, camera, {720, 1280});
    ui.Draw(painter);
    benchmark::DoNotOptimize(painter.Texts().size());
  }
}
BENCHMARK(HeadlessFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
