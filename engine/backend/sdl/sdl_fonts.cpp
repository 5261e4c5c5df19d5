/*
 * Keeps one font file open at the sizes and weights asked for and measures text with it. Open sets
 * the path; Get then opens further sizes on demand, and the measuring methods go through Get.
 * Fonts and advances stay cached until the next successful Open or destruction, which also
 * invalidates the pointers Get handed out.
 */
#include "engine/backend/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/debug.h"

namespace engine::sdl {

SdlFonts::SdlFonts() { ttfStarted_ = TTF_WasInit() > 0 || TTF_Init() == 0; }

SdlFonts::~SdlFonts() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  // TTF_Init/TTF_Quit count their calls, so other users keep theirs.
  if (ttfStarted_) TTF_Quit();
}

bool SdlFonts::Open(const std::string& path, std::string* error) {
  if (!ttfStarted_) {
    if (error) *error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
    return false;
  }
  // The new file is tried first, so a failure leaves the previous font and its caches in use.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 24, 0);
  if (probe == nullptr) {
    if (error) *error = "Cannot open the font " + path + ": " + TTF_GetError();
    return false;
  }
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  // Widths measured with the old font, or estimated before one was open, must not survive.
  advances_.clear();
  path_ = path;
  fonts_[{24, false}] = probe;
  return true;
}

TTF_Font* SdlFonts::Get(int pixelSize, bool bold) const {
  if (path_.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
  if (font == nullptr) {
    Debug::LogError(std::string("Cannot open the font at size ") + std::to_string(pixelSize) + ": " + TTF_GetError());
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[key] = font;
  return font;
}

bool SdlFonts::HasGlyph(char32_t codePoint) const {
  TTF_Font* font = Get(24, false);
  return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

float SdlFonts::Advance(char32_t codePoint, int size, bool bold) const {
  size = std::clamp(size, 1, 512);
  // Size needs at most 10 bits, so weight takes bit 0, size bits 1 to 10 and the code point the
  // rest: 'A' (65) at 24 bold gives 133120 + 48 + 1 = 133169.
  std::uint64_t key = (std::uint64_t(codePoint) << 11) | (std::uint64_t(size) << 1) | (bold ? 1u : 0u);
  auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  // Estimate kept when the font or its metrics fail: at size 24, 24 for a wide character and 12
  // for others.
  float advance = float(size) * (ui::IsWide(codePoint) ? 1.0f : 0.5f);
  if (TTF_Font* font = Get(size, bold)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minx, &maxx, &miny, &maxy, &adv) == 0) {
      advance = float(adv);
    }
  }
  advances_[key] = advance;
  return advance;
}

float SdlFonts::LineHeight(int size) const {
  size = std::clamp(size, 1, 512);
  if (TTF_Font* font = Get(size, false)) return float(TTF_FontLineSkip(font));
  return float(size) * 1.25f;
}

}  // namespace engine::sdl
