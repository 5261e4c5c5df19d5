/*
 * Checks that ArrowCatalogue::Parse accepts the shipped catalogue and refuses broken ones. A
 * refusal returns no value and writes a message that names the fault and, for a single entry, the
 * arrow's index and key. SevenWith builds a complete catalogue with one field changed, so each bad
 * value is tested alone.
 */
#include "game/core/arrow_catalogue.h"

#include <gtest/gtest.h>

#include "engine/resources/resources.h"

namespace game {
namespace {

TEST(ArrowCatalogue, ShippedCatalogueHasSevenValidArrows) {
  // The assets root must be set before LoadText, which finds the catalogue by its resource name.
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  const auto text = engine::Resources::LoadText(ArrowCatalogue::kResource);
  ASSERT_TRUE(text.has_value());
  std::string error;
  const auto arrows = ArrowCatalogue::Parse(*text, &error);
  ASSERT_TRUE(arrows.has_value()) << error;
  ASSERT_EQ(arrows->size(), 7u);
  EXPECT_EQ((*arrows)[3].m_name, "无尽刃");
  for (const IdleArrowData& a : *arrows) {
    EXPECT_FALSE(a.m_des.empty());
    EXPECT_FALSE(a.unlockDes.empty());
    EXPECT_EQ(a.Lev, 1);
    EXPECT_FALSE(a.IsUnlock);
  }
}

TEST(ArrowCatalogue, RejectsBrokenContentWithTheFault) {
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"{", "not valid JSON"},
      {"{\"arrows\": 3}", "no \"arrows\" list"},
      {"{\"arrows\": []}", "expected 7 arrows, found 0"},
      {"{\"arrows\": [1,2,3,4,5,6,7]}", "arrow 0: not an object"},
  };
  // The checks run from the outside in: syntax, then the list, then its length, then each entry.
  // The last case needs seven elements to get past the count.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ArrowCatalogue::Parse(c.text, &error).has_value());
    EXPECT_EQ(error.rfind(c.fault, 0), 0u) << error;  // the JSON parser's details may follow
  }
}

// Seven valid arrows with `field` of arrow 4 replaced by `text` (or left out when empty).
std::string SevenWith(const std::string& field, const std::string& text) {
  const std::pair<std::string, std::string> fields[] = {
      {"crit_rate", "5"}, {"crit_damage", "150"}, {"cool_down", "3"}, {"atk_rate", "2.0"}};
  std::string seven = "{\"arrows\": [";
  for (int i = 0; i < 7; ++i) {
    seven += std::string(i ? "," : "") + "{\"type\":" + std::to_string(i) +
             ",\"name\":\"n\",\"icon\":\"i\",\"description\":\"d\",\"unlock\":\"u\"";
    for (const auto& [key, value] : fields) {
      if (i == 4 && key == field) {
        // Leaving out the key, not writing an empty value, keeps the JSON valid, so the parser
        // reports a missing number and not a syntax error.
        if (!text.empty()) seven += ",\"" + key + "\":" + text;
      } else {
        seven += ",\"" + key + "\":" + value;
      }
    }
    seven += "}";
  }
  return seven + "]}";
}

TEST(ArrowCatalogue, RefusesValuesNoArrowCanPlayWithNamingTheKey) {
  const struct {
    const char* field;
    const char* text;
    const char* fault;
  } cases[] = {
      {"cool_down", "0", "arrow 4: \"cool_down\" must be above 0 and at most 3600"},
      {"cool_down", "1e308", "arrow 4: \"cool_down\" must be above 0 and at most 3600"},
      {"atk_rate", "", "arrow 4: \"atk_rate\" must be a number"},
      {"atk_rate", "-2", "arrow 4: \"atk_rate\" must be above 0 and at most 1000"},
      {"crit_damage", "1e300", "arrow 4: \"crit_damage\" must be 0 to 100000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ArrowCatalogue::Parse(SevenWith(c.field, c.text), &error).has_value()) << c.field << c.text;
    EXPECT_EQ(error, c.fault);
  }
  // No key matches the empty name, so this is the unchanged catalogue: it proves that the refusals
  // above come from the replaced field alone. The error pointer may be null.
  EXPECT_TRUE(ArrowCatalogue::Parse(SevenWith("", ""), nullptr).has_value());
}

}  // namespace
}  // namespace game
