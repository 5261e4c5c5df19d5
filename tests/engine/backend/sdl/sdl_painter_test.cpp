/*
 * Draws with SdlPainter onto a test canvas and reads the pixels back, covering glyphs, the text
 * cache, scaling, clips and pictures. Canvas coordinates start at the bottom left with y up, while
 * surface rows count from the top, so the same spot has different numbers in drawing calls and in
 * Pixel. EndFrame marks the frame borders by which the text cache judges what is still in use.
 * Tests that draw text need a Chinese font on the machine.
 */
#include "engine/backend/sdl/sdl_painter.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"

#include "sdl_test_canvas.h"

namespace engine::sdl {
namespace {

using testing::SdlCanvas;

// The glyph's pixels as a bitmap of on/off, for comparing two characters.
std::vector<bool> Ink(const SdlCanvas& c, const ui::Rect& r) {
  std::vector<bool> ink;
  // Turns the rectangle over into surface rows: on a surface 100 high, y 50 to 100 becomes rows 0
  // to 49. Blue above 100 counts as ink, which suits white text on a dark ground.
  for (int y = int(c.Surface()->h - r.Top()); y < int(c.Surface()->h - r.y); ++y)
    for (int x = int(r.x); x < int(r.Right()); ++x) ink.push_back((c.Pixel(x, y) & 0xFF) > 100);
  return ink;
}

TEST(SdlPainter, ChineseCharactersAreDrawnAsTheirOwnGlyphs) {
  SdlCanvas canvas(200, 100);
  ASSERT_TRUE(canvas.HasFont()) << MissingFontMessage();
  EXPECT_TRUE(canvas.Fonts().HasGlyph(U'第'));
  EXPECT_TRUE(canvas.Fonts().HasGlyph(U'关'));
  const ui::TextStyle style{ui::Color::White(), 40, false};
  canvas.Begin();
  // The position is the text's top left corner, so y = 100 is the upper edge of this canvas.
  canvas.Painter().DrawText("第", style, {0, 100});
  canvas.Painter().DrawText("关", style, {100, 100});
  // A code point the font lacks is drawn as its missing-glyph box.
  canvas.Painter().DrawText("\U000E0FFF", style, {50, 50});
  canvas.Finish();
  // Glyphs of size 40 fit these 50 by 50 squares. The missing-glyph box is drawn in the lower
  // half, clear of both.
  const ui::Rect first{0, 50, 50, 50}, second{100, 50, 50, 50};
  auto a = Ink(canvas, first), b = Ink(canvas, second);
  int inkA = int(std::count(a.begin(), a.end(), true)), inkB = int(std::count(b.begin(), b.end(), true));
  EXPECT_GT(inkA, 60);
  EXPECT_GT(inkB, 60);
  int different = 0;
  // All bitmaps cover squares of equal size, so index i is the same spot in each. Adding the
  // comparison counts the spots that differ.
  for (size_t i = 0; i < a.size(); ++i) different += a[i] != b[i];
  EXPECT_GT(different, 60) << "two different characters rendered alike (boxes?)";
  auto box = Ink(canvas, {50, 0, 50, 50});
  int differentFromBox = 0;
  for (size_t i = 0; i < a.size(); ++i) differentFromBox += a[i] != box[i];
  // Without this check, a font that had one character but not the other could still pass the
  // comparison above.
  EXPECT_GT(differentFromBox, 60) << "第 looks like the missing-glyph box";
}

TEST(SdlPainter, TextTakesItsColourAndIsCachedAcrossFrames) {
  SdlCanvas canvas(200, 60);
  ASSERT_TRUE(canvas.HasFont());
  for (int frame = 0; frame < 3; ++frame) {
    canvas.Begin();
    canvas.Painter().DrawText("攻击", {ui::Color::Red(), 40, true}, {0, 60});
    canvas.Painter().DrawText("攻击", {ui::Color::Green(), 40, true}, {100, 60});
    canvas.Painter().EndFrame();
    canvas.Finish();
  }
  // Colour is not part of what the cache looks up: two colours over three frames still need only
  // one rendering.
  EXPECT_EQ(canvas.Painter().TextRenders(), 1u);  // one texture, tinted twice per frame
  EXPECT_GT(canvas.CountNear({0, 0, 100, 60}, 255, 0, 0), 50);
  EXPECT_EQ(canvas.CountNear({0, 0, 100, 60}, 0, 255, 0), 0);
  EXPECT_GT(canvas.CountNear({100, 0, 100, 60}, 0, 255, 0), 50);
}

TEST(SdlPainter, TextCacheDropsTexturesUnusedForAFrameWhenFull) {
  SdlCanvas canvas(64, 16);
  ASSERT_TRUE(canvas.HasFont());
  const ui::TextStyle tiny{ui::Color::White(), 6, false};
  canvas.Begin();
  // More different strings than the cache should hold, all in one frame. Those used in the current
  // frame must stay, so the size may be exceeded for now.
  for (size_t i = 0; i < SdlPainter::kTextCacheSize + 100; ++i)
    canvas.Painter().DrawText(std::to_string(i), tiny, {0, 16});
  canvas.Painter().EndFrame();
  EXPECT_EQ(canvas.Painter().CachedTexts(), SdlPainter::kTextCacheSize + 100);  // all in use this frame
  // From here only "7" is in use. The other strings become droppable, and the cache shrinks to
  // three quarters of its size or less.
  for (int frame = 0; frame < 2; ++frame) {
    canvas.Begin();
    canvas.Painter().DrawText("7", tiny, {0, 16});
    canvas.Painter().EndFrame();
  }
  EXPECT_LE(canvas.Painter().CachedTexts(), SdlPainter::kTextCacheSize * 3 / 4);
  const auto renders = canvas.Painter().TextRenders();
  canvas.Begin();
  canvas.Painter().DrawText("7", tiny, {0, 16});  // the one still in use stayed
  // An unchanged count proves a cache hit, where a dropped entry would have been rendered again.
  EXPECT_EQ(canvas.Painter().TextRenders(), renders);
}

TEST(SdlPainter, TextCacheForgetsAChangingNumbersOldValues) {
  SdlCanvas canvas(64, 16);
  ASSERT_TRUE(canvas.HasFont());
  const ui::TextStyle tiny{ui::Color::White(), 6, false};
  // A thousand numbers, each shown for one frame, beside a label drawn in every frame. Old numbers
  // must go long before the full size is reached, and the label must not go with them.
  for (int frame = 0; frame < 1000; ++frame) {
    canvas.Begin();
    canvas.Painter().DrawText("金币", tiny, {0, 16});
    canvas.Painter().DrawText(std::to_string(frame), tiny, {20, 16});
    canvas.Painter().EndFrame();
  }
  EXPECT_LE(canvas.Painter().CachedTexts(), SdlPainter::kTextCacheSoftLimit + 1);
  const auto renders = canvas.Painter().TextRenders();
  canvas.Begin();
  canvas.Painter().DrawText("金币", tiny, {0, 16});  // the steady label is still cached
  EXPECT_EQ(canvas.Painter().TextRenders(), renders);
}

TEST(SdlPainter, CanvasIsScaledToFitTheOutputAndClipsNest) {
  SdlCanvas canvas(100, 100);
  // The scale is the smaller of 100/200 and 100/100. The picture is 100 by 50 pixels, with bars of
  // 25 rows above and below.
  canvas.Painter().SetCanvasSize({200, 100});  // half scale, letterboxed vertically
  canvas.Begin();
  EXPECT_FLOAT_EQ(canvas.Painter().Scale(), 0.5f);
  canvas.Painter().FillRect({0, 0, 200, 100}, ui::Color::Blue());
  canvas.Painter().PushClip({0, 0, 100, 100});
  // The clips intersect: x 0 to 100 and 50 to 200 leave 50 to 100, which is pixels 25 to 50. Pixel
  // 35 is canvas 70 and inside; pixels 10 and 80 are canvas 20 and 160.
  canvas.Painter().PushClip({50, 0, 150, 100});
  canvas.Painter().FillRect({0, 0, 200, 100}, ui::Color::Red());
  // One PopClip for each PushClip.
  canvas.Painter().PopClip();
  canvas.Painter().PopClip();
  canvas.Finish();
  EXPECT_EQ(canvas.Pixel(50, 10) & 0xFFFFFF, 0u);         // letterbox bar stays clear
  EXPECT_EQ(canvas.Pixel(10, 50) & 0xFFFFFF, 0x0000FFu);  // left of both clips
  EXPECT_EQ(canvas.Pixel(35, 50) & 0xFFFFFF, 0xFF0000u);  // inside both
  EXPECT_EQ(canvas.Pixel(80, 50) & 0xFFFFFF, 0x0000FFu);  // outside the first clip
  // Takes off the bar before scaling: (50 - 25) / 0.5 = 50 from the top, which is also 50 from the
  // bottom. x is 50 / 0.5 = 100.
  ui::Vec2 p = canvas.Painter().ToCanvas(50, 50);
  EXPECT_FLOAT_EQ(p.x, 100.0f);
  EXPECT_FLOAT_EQ(p.y, 50.0f);
}

TEST(SdlPainter, PicturesLoadFromTheAssetsFolderAndTakeTheTint) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "idle_painter_assets";
  fs::create_directories(dir / "ui");
  // The tint multiplies the picture's colour, so a white picture takes on exactly the tint.
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(white, nullptr, 0xFFFFFFFF);
  ASSERT_EQ(IMG_SavePNG(white, (dir / "ui" / "icon.png").string().c_str()), 0);
  SDL_FreeSurface(white);
  // The assets root is shared by the whole process, so the old value is put back for later tests.
  const std::string oldRoot = Resources::AssetsRoot();
  Resources::SetAssetsRoot(dir.string());
  {
    // The canvas lives in its own block, so it is gone before the root changes back and the folder
    // is deleted.
    SdlCanvas canvas(40, 20);
    canvas.Begin();
    // Pictures are named without extension: "ui/icon" finds ui/icon.png under the root.
    EXPECT_TRUE(canvas.Painter().DrawPicture("ui/icon", {0, 0, 20, 20}, ui::Color::Green()));
    canvas.Finish();
    EXPECT_EQ(canvas.Pixel(10, 10) & 0xFFFFFF, 0x00FF00u);  // stretched and tinted
    EXPECT_EQ(canvas.Pixel(30, 10) & 0xFFFFFF, 0u);
  }
  Resources::SetAssetsRoot(oldRoot);
  fs::remove_all(dir);
}

TEST(SdlPainter, MissingPictureDrawsNothingAndSaysSo) {
  SdlCanvas canvas(20, 20);
  engine::LogCapture log;
  canvas.Begin();
  EXPECT_FALSE(canvas.Painter().DrawPicture("ui/no_such_picture", {0, 0, 20, 20}, ui::Color::White()));
  // Repeated on purpose: a missing picture is asked for in every frame, and the single log line
  // shows that the warning is not repeated.
  EXPECT_FALSE(canvas.Painter().DrawPicture("ui/no_such_picture", {0, 0, 20, 20}, ui::Color::White()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ui/no_such_picture"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine::sdl
