#pragma once
// Finds the font file for Chinese text: the configured file when one is set, otherwise the
// font fontconfig offers for ":lang=zh-cn" (fonts-wqy-microhei by default). Any thread.

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

struct FontLookup {
  std::optional<std::string> path;  // absent when nothing usable was found
  std::string error;                // why, naming the package to install
};

// `configured`: a font file from the settings, or empty to ask fontconfig.
[[nodiscard]] FontLookup FindCjkFont(std::string_view configured);

// The text of the error for a machine without a Chinese font.
[[nodiscard]] std::string MissingFontMessage();

}  // namespace engine::sdl
