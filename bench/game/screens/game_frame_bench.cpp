// One frame of the game as the window shows it: the Game scene with the main screen over a full
// field (see full_field.h), drawn by the SDL software renderer into a 720×1280 surface, as in
// the window with SDL_RENDER_DRIVER=software. "Frame" runs the game frame and draws it; "Draw"
// only draws the same field again.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/game/field/full_field.h"
#include "bench/game/support/game_bench.h"
#include "engine/backend/sdl/font_finder.h"
#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/backend/sdl/world_drawing.h"
#include "engine/core/world.h"
#include "game/screens/screens_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::ui::Color kClear{0.07f, 0.08f, 0.11f, 1.0f};

void GameFrame(benchmark::State& state, bool tick) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  engine::sdl::SdlFonts fonts;
  const auto font = engine::sdl::FindCjkFont("");
  if (!font.path || !fonts.Open(*font.path, nullptr)) {
    state.SkipWithError("no CJK font");
  } else {
    engine::World world;
    game_bench::UseScratchStorage("idle_screen_bench");
    game::screens::ScreensScene::Register({{false, ""}, ""});
    game_bench::LoadFullField(world);
    engine::sdl::SdlPainter painter(renderer, fonts);
    for (auto _ : state) {
      if (tick) world.Tick(kFrame);
      engine::sdl::DrawWorldFrame(world, painter, kClear);
      painter.EndFrame();
      SDL_RenderPresent(renderer);
    }
    state.counters["text_renders_per_frame"] =
        benchmark::Counter(double(painter.TextRenders()) / double(state.iterations()));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

void BM_GameFrameSoftware(benchmark::State& state) { GameFrame(state, true); }
void BM_GameDrawSoftware(benchmark::State& state) { GameFrame(state, false); }
BENCHMARK(BM_GameFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameDrawSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
