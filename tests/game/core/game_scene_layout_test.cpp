/*
 * Parses the layout resource into typed data and checks both outcomes: the shipped document must
 * load, and a document with one damaged field must fail with a message naming the resource and the
 * field. Most tests take the shipped JSON, change it in memory and hand its text back to the
 * parser, so the file on disk is never altered.
 */
#include "game/core/game_scene_layout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/resources/resources.h"

namespace game {
namespace {

using nlohmann::json;

// Sets the assets root on each call, so no test depends on another having run first. A missing
// file is recorded as a failure and replaced by an empty object; `ASSERT_TRUE` cannot be used in a
// function that returns a value.
json ShippedLayout() {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  const std::optional<std::string> text = engine::Resources::LoadText("scenes/game");
  EXPECT_TRUE(text.has_value());
  return json::parse(text.value_or("{}"));
}

// Turns the exception into a string, so a document that parses by mistake shows up as "no error"
// in the comparison.
std::string ParseError(const std::string& text) {
  try {
    (void)GameSceneLayout::Parse(text, "scenes/game");
  } catch (const SceneLayoutError& e) {
    return e.what();
  }
  return "no error";
}

TEST(GameSceneLayout, ShippedLayoutParses) {
  const GameSceneLayout layout = GameSceneLayout::Parse(ShippedLayout().dump(), "scenes/game");
  EXPECT_EQ(layout.monsters.size(), 4u);
  EXPECT_EQ(layout.monsters[0].name, "史莱姆");
  EXPECT_EQ(layout.monsters[3].shape, engine::ui::Shape::Diamond);
  ASSERT_EQ(layout.arrows.size(), 7u);
  // Arrow entries must be listed in index order, entry k carrying index k.
  for (std::size_t k = 0; k < layout.arrows.size(); ++k)
    EXPECT_EQ(layout.arrows[k].index, static_cast<std::int32_t>(k));
  EXPECT_EQ(layout.path.edges, 20);
  EXPECT_EQ(layout.walls.count, 24);
  EXPECT_EQ(layout.challengePoints.size(), 10u);
  EXPECT_EQ(layout.damageText.fontSize, 200);
  EXPECT_NE(layout.petProjectile.name.find("petbullet"), std::string::npos);
}

// Each case damages one place in a new copy of the shipped layout, so the expected message can
// only come from that change. List entries are named with a zero-based index, and a missing
// top-level section is reported under "layout.".
TEST(GameSceneLayout, EachContentErrorNamesTheFileAndTheField) {
  struct Case {
    std::function<void(json&)> damage;
    const char* error;
  };
  const Case cases[] = {
      {[](json& d) { d["hit_effect"].erase("color"); }, "hit_effect.color is missing"},
      {[](json& d) { d["sounds"] = json::array({1}); }, "sounds holds a non-text entry"},
      {[](json& d) { d["damage_text"]["font_size"] = "big"; }, "damage_text.font_size is not a number"},
      {[](json& d) { d["path"]["time"] = 0; }, "path.time must be above 0"},
      {[](json& d) { d["path"]["clockwise"] = 1; }, "path.clockwise is not true or false"},
      {[](json& d) { d["monsters"] = json::array(); }, "monsters must list at least one monster"},
      {[](json& d) { d["monsters"][0]["name"] = 5; }, "monsters[0].name is not a text"},
      {[](json& d) { d["monsters"][0]["shape"] = "star"; },
       "monsters[0].shape \"star\" is not circle, rectangle, triangle or diamond"},
      {[](json& d) { d["monsters"][1]["color"] = "#12345G"; }, "monsters[1].color is not #RRGGBB"},
      {[](json& d) { d["projectiles"].erase(6); }, "projectiles must list exactly seven arrow kinds"},
      {[](json& d) { d["pet_projectile"]["name"] = "pet"; }, "pet_projectile.name must contain \"petbullet\""},
      {[](json& d) { d["walls"]["count"] = 2; }, "walls.count must be at least 3"},
      {[](json& d) { d["challenge_points"].erase(9); }, "challenge_points must list at least ten points"},
      {[](json& d) {
         d["bow"]["position"] = json::array({0, 0});
       },
       "bow.position is not [x, y, z]"},
      {[](json& d) { d["pet"]["size"] = json::array({1}); }, "pet.size is not [w, h]"},
      {[](json& d) { d.erase("camera"); }, "layout.camera is missing"},
  };
  // The message is compared as a whole, including the resource name in front, so a change of
  // wording in the parser must be made here too.
  for (const Case& c : cases) {
    json doc = ShippedLayout();
    c.damage(doc);
    EXPECT_EQ(ParseError(doc.dump()), std::string("scenes/game: ") + c.error);
  }
  // Valid JSON of the wrong kind and text that is not JSON at all give the same message.
  EXPECT_EQ(ParseError("[1, 2]"), "scenes/game: is not a JSON object");
  EXPECT_EQ(ParseError("{"), "scenes/game: is not a JSON object");
}

// 1e12 is far outside the 32-bit range of about ±2.147e9, so it is clamped to the nearest limit. A
// fraction within range is cut, not rounded: 2.9 becomes 2.
TEST(GameSceneLayout, WholeNumbersSaturateInsteadOfOverflowing) {
  json doc = ShippedLayout();
  doc["path"]["edges"] = 1e12;
  doc["damage_text"]["font_size"] = -1e12;
  doc["monsters"][0]["money"] = 2.9;
  const GameSceneLayout layout = GameSceneLayout::Parse(doc.dump(), "scenes/game");
  EXPECT_EQ(layout.path.edges, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(layout.damageText.fontSize, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(layout.monsters[0].money, 2);
}

TEST(GameSceneLayout, MissingResourceIsReported) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  try {
    (void)GameSceneLayout::Load("scenes/none");
    FAIL() << "no error";
  } catch (const SceneLayoutError& e) {
    // Only the start is compared, because the text after "under " depends on where the assets lie.
    EXPECT_EQ(std::string(e.what()).rfind("scenes/none: not found under ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace game
