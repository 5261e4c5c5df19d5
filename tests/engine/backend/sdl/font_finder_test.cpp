/*
 * Looks up a Chinese font by search and by configured path; a lookup yields either a path or an
 * error text. The first test needs such a font installed.
 */
#include "engine/backend/sdl/font_finder.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

TEST(FontFinder, FontconfigFindsAChineseFont) {
  FontLookup font = FindCjkFont("");
  ASSERT_TRUE(font.path.has_value()) << font.error;
  EXPECT_FALSE(font.path->empty());
}

TEST(FontFinder, MissingConfiguredFileNamesThePackageToInstall) {
  FontLookup font = FindCjkFont("/nonexistent/font.ttc");
  EXPECT_FALSE(font.path.has_value());
  EXPECT_NE(font.error.find("/nonexistent/font.ttc"), std::string::npos);
  EXPECT_NE(font.error.find("fonts-wqy-microhei"), std::string::npos);
}

}  // namespace
}  // namespace engine::sdl
