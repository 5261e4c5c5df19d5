#pragma once
// One font file opened through SDL2_ttf at every size and weight asked for, and the font
// metrics the UI lays text out with (measured at canvas size). Main thread.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/ui/text_layout.h"

struct _TTF_Font;

namespace engine::sdl {

class SdlFonts final : public ui::IFontMetrics {
 public:
  SdlFonts();
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // Opens `path` (face 0). False with `error` filled when SDL2_ttf cannot read it.
  bool Open(const std::string& path, std::string* error);
  [[nodiscard]] bool IsOpen() const { return !path_.empty(); }
  [[nodiscard]] const std::string& Path() const { return path_; }

  // The font at a pixel size (clamped to 1..512); null when not open.
  _TTF_Font* Get(int pixelSize, bool bold) const;
  // Whether the font has its own glyph for the code point (not the missing-glyph box).
  [[nodiscard]] bool HasGlyph(char32_t codePoint) const;

  [[nodiscard]] float Advance(char32_t codePoint, int size, bool bold) const override;
  [[nodiscard]] float LineHeight(int size) const override;

 private:
  std::string path_;
  mutable std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  mutable std::unordered_map<std::uint64_t, float> advances_;
  bool ttfStarted_ = false;
};

}  // namespace engine::sdl
