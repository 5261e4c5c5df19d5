/*
 * Runs the content check over the shipped assets and over temporary copies with one catalogue
 * damaged. The shipped content has to give an empty error list, and a damaged copy exactly one
 * error. That error must begin with the catalogue's name and place, and must reach the log too. A
 * fresh copy per case keeps one case's damage out of the next.
 */
#include "game/session/content_check.h"

#include <gtest/gtest.h>

#include "assets_copy.h"
#include "engine/core/debug.h"

namespace game {
namespace {

TEST(ContentCheck, ShippedContentIsSound) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  EXPECT_EQ(ContentCheck::Run(), std::vector<std::string>{});
}

TEST(ContentCheck, NamesTheFileAndPlaceOfEachBrokenCatalogue) {
  const struct {
    const char* file;
    const char* text;  // nullptr: the file cut after 300 bytes
    const char* expected;
  } cases[] = {
      {"catalogue/weapons.json", nullptr, "catalogue \"catalogue/weapons\": not valid JSON"},
      {"catalogue/shop.json", R"({"items": [{"id": "one"}]})", "catalogue \"catalogue/shop\": item 0: "},
      {"catalogue/achievements.json", "", "catalogue \"catalogue/achievements\": not valid JSON"},
  };
  for (const auto& c : cases) {
    testing::AssetsCopy assets;
    if (c.text != nullptr) {
      assets.Write(c.file, c.text);
    } else {
      assets.Truncate(c.file, 300);
    }
    engine::LogCapture log;
    const std::vector<std::string> errors = ContentCheck::Run();
    ASSERT_EQ(errors.size(), 1u) << c.file;
    // With a start position of 0, rfind can match only at the very beginning, so this is a
    // starts-with test.
    EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << errors[0];
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected)) << c.file;
  }
  testing::AssetsCopy cut;
  cut.Truncate("catalogue/weapons.json", 300);
  EXPECT_NE(ContentCheck::Run().at(0).find("line"), std::string::npos);  // where the text ends
}

}  // namespace
}  // namespace game
