/*
 * Looks up a font file for Chinese text. A configured path wins outright, and a bad one ends the
 * search with an error. An empty setting leads to fontconfig, whose best match is kept only after
 * a language check. The result carries either a path or an error.
 */
#include "engine/backend/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine::sdl {

std::string MissingFontMessage() {
  return "No font with Chinese glyphs found: install the package fonts-wqy-microhei "
         "(apt-get install fonts-wqy-microhei) or set \"font\" in the settings to a .ttf/.ttc file";
}

FontLookup FindCjkFont(std::string_view configured) {
  FontLookup out;
  if (!configured.empty()) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_regular_file(std::filesystem::path(configured), ec)) {
      out.path = std::string(configured);
    } else {
      out.error =
          "The font file set in the settings does not exist: " + std::string(configured) + ". " + MissingFontMessage();
    }
    return out;
  }
  if (!FcInit()) {
    out.error = "fontconfig could not start. " + MissingFontMessage();
    return out;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
  if (pattern == nullptr) {
    out.error = MissingFontMessage();
    return out;
  }
  // FcFontMatch expects a pattern that has been through both substitutions, configuration rules
  // before defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    // fontconfig always offers something; keep it only when it really covers Chinese.
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    // Only FcLangEqual passes: a font that covers Chinese for another territory alone is refused.
    bool covers = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                  FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      // The string belongs to match, so it is copied before FcPatternDestroy.
      out.path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (!out.path) out.error = MissingFontMessage();
  return out;
}

}  // namespace engine::sdl
