/*
 * Writes small tables to a test folder, loads them into typed rows by key, and checks values and
 * exact error texts. Loading happens in the GameConfigManager constructor, so the file has to be
 * written first and a bad table shows up as a ConfigError from the declaration itself. Content
 * errors also go to the engine log, which is why some tests hold a LogCapture around the failing
 * call. A missing key throws when the map is indexed, while GetConfigData, find and FindOrLog give
 * null.
 */
#include "game/data/game_config_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/level_config.h"
#include "table_fixture.h"

namespace game {
namespace {

using LevelTable = GameConfigManager<std::int32_t, LevelConfig>;

// Loads the table only for its error text. The return copies the message into a string, so it
// outlives the exception.
std::string LoadError(const std::string& name) {
  try {
    LevelTable table(name);
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "no error";
}

TEST(GameConfigManager, LoadsRowsByKeyIgnoringBlanksTabsAndATrailingComma) {
  testing::TableFolder folder;
  // The second row has a tab before 200 and a trailing comma that makes a fifth, empty cell; four
  // columns are read and the extra cell is ignored.
  folder.Write("cfg_Stage", "id,hp,bosshp,bossnum\n1, 100 ,600,10\n2,\t200,1200,10,\n");
  const LevelTable table("cfg_Stage");
  ASSERT_EQ(table.Config_Dic().size(), 2u);
  EXPECT_EQ(table.Config_Dic().at(1).hp, 100);
  EXPECT_EQ(table.Config_Dic().at(2).hp, 200);
  EXPECT_EQ(table.Config_Dic().at(2).bosshp, 1200);
  EXPECT_EQ(table.Config_Dic().at(2).bossnum, 10);
}

TEST(GameConfigManager, CrLfFileLoadsTheSameAsLf) {
  testing::TableFolder folder;
  folder.Write("cfg_Lf", "id,hp,bosshp,bossnum\n1,5,6,7\n3,8,9,10\n");
  folder.Write("cfg_CrLf", "id,hp,bosshp,bossnum\r\n1,5,6,7\r\n3,8,9,10\r\n");
  const LevelTable lf("cfg_Lf");
  const LevelTable crlf("cfg_CrLf");
  ASSERT_EQ(lf.Config_Dic().size(), crlf.Config_Dic().size());
  for (const auto& [key, row] : lf.Config_Dic()) {
    const LevelConfig& other = crlf.Config_Dic().at(key);
    EXPECT_EQ(row.hp, other.hp);
    EXPECT_EQ(row.bosshp, other.bosshp);
    EXPECT_EQ(row.bossnum, other.bossnum);
  }
}

TEST(GameConfigManager, ReportsEachContentErrorWithTableLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"id,hp,bosshp,bossnum\n1,10,20,1\n2,abc,20,1\n", "cfg_Bad line 3 column 2 (hp): \"abc\" is not an int32"},
      {"id,hp,bosshp,bossnum\n1,10,20\n", "cfg_Bad line 2 column 4 (bossnum): the row has only 3 cells"},
      {"id,hp,bosshp,bossnum\n1,10,20,1\n\n1,11,21,1\n", "cfg_Bad line 4: duplicate key 1 (first on line 2)"},
      {"id,hp,bosshp,bossnum\n1,10,20,1\n\r\n", "cfg_Bad line 3 column 1 (id): \"\" is not an int32"},
      {"id,hp,bosshp,bossnum\n1.5,10,20,1\n", "cfg_Bad line 2 column 1 (id): \"1.5\" is not an int32"},
      {"id,hp,bosshp,bossnum\n1,10,20,1\n2,-10,20,1\n", "cfg_Bad line 3 column 2 (hp): -10 must not be negative"},
  };
  testing::TableFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder.Write("cfg_Bad", c.text);
    // A new capture for each case, so a message logged for an earlier case cannot satisfy this
    // check.
    engine::LogCapture log;
    EXPECT_EQ(LoadError("cfg_Bad"), c.error);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // allows further text.
  EXPECT_EQ(LoadError("cfg_Missing").rfind("cfg_Missing: resource config/cfg_Missing not found", 0), 0u);
}

TEST(GameConfigManager, MissingKeyThroughTheMapIsAContentErrorButGetGivesNull) {
  testing::TableFolder folder;
  folder.Write("cfg_Stage", "id,hp,bosshp,bossnum\n1,10,20,1\n");
  const LevelTable table("cfg_Stage");
  EXPECT_EQ(table.GetConfigData(2), nullptr);
  EXPECT_EQ(table.Config_Dic().find(2), nullptr);
  EXPECT_FALSE(table.Config_Dic().contains(2));
  engine::LogCapture log;
  try {
    (void)table.Config_Dic()[2];
    FAIL() << "no error";
  } catch (const ConfigError& e) {
    EXPECT_STREQ(e.what(), "cfg_Stage: no row with key 2");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cfg_Stage: no row with key 2"));
}

TEST(GameConfigManager, FindOrLogGivesNullWithTheContentErrorInTheLog) {
  testing::TableFolder folder;
  folder.Write("cfg_Stage", "id,hp,bosshp,bossnum\n1,10,20,1\n");
  const LevelTable table("cfg_Stage");
  engine::LogCapture log;
  EXPECT_EQ(table.Config_Dic().FindOrLog(1)->hp, 10);
  // Checked before the failing lookup, whose message contains the same table name.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "cfg_Stage"));
  EXPECT_EQ(table.Config_Dic().FindOrLog(2), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "content error: cfg_Stage: no row with key 2"));
}

TEST(GameConfigManager, NumberedRowsMustRunFromOneWithoutGaps) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  // Order in the file does not matter: 2 then 1 passes, while 1 and 3 fails at 2. A header alone
  // loads without error and is refused only by RequireKeysFromOne.
  const Case cases[] = {
      {"id,hp,bosshp,bossnum\n1,10,20,1\n2,11,21,1\n", ""},
      {"id,hp,bosshp,bossnum\n2,11,21,1\n1,10,20,1\n", ""},
      {"id,hp,bosshp,bossnum\n1,10,20,1\n3,11,21,1\n",
       "cfg_Rows: no row with key 2 (the keys run 1, 2, ... without gaps)"},
      {"id,hp,bosshp,bossnum\n0,10,20,1\n1,11,21,1\n",
       "cfg_Rows: no row with key 1 (the keys run 1, 2, ... without gaps)"},
      {"id,hp,bosshp,bossnum\n", "cfg_Rows: no rows"},
  };
  testing::TableFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder.Write("cfg_Rows", c.text);
    const LevelTable table("cfg_Rows");
    std::string error;
    try {
      table.RequireKeysFromOne();
    } catch (const ConfigError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
}

TEST(GameConfigManager, EmptyTableLoadsNoRows) {
  testing::TableFolder folder;
  folder.Write("cfg_Empty", "");
  folder.Write("cfg_HeaderOnly", "id,hp,bosshp,bossnum\n");
  EXPECT_TRUE(LevelTable("cfg_Empty").Config_Dic().empty());
  EXPECT_TRUE(LevelTable("cfg_HeaderOnly").Config_Dic().empty());
}

TEST(GameConfigManager, ArrowSpendRowReadsTheKindsInColumnOrder) {
  testing::TableFolder folder;
  std::string header = "id";
  std::string row = "12";
  // After id each kind takes three columns, so kind k has its attack in column 3k - 1, its type in
  // 3k and its number in 3k + 1; kind 7 ends at column 22. The row begins
  // 12,100,0,1000,200,1,2000. The different scales of the three values make a swapped column
  // visible.
  for (int k = 1; k <= 7; ++k) {
    const std::string n = std::to_string(k);
    header.append(",atk").append(n).append(",type").append(n).append(",num").append(n);
    row.append(",").append(std::to_string(100 * k)).append(",").append(std::to_string(k - 1));
    row.append(",").append(std::to_string(1000 * k));
  }
  folder.Write("cfg_Arrow", header + "\n" + row + "\n");
  const GameConfigManager<std::int32_t, ArrowSpendConfig> table("cfg_Arrow");
  const ArrowSpendConfig& r = table.Config_Dic().at(12);
  EXPECT_EQ(r.id, 12);
  EXPECT_EQ(r.atk1, 100);
  EXPECT_EQ(r.type4, 3);
  EXPECT_EQ(r.num7, 7000);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(r.Atk(k), 100 * k);
    EXPECT_EQ(r.Type(k), k - 1);
    EXPECT_EQ(r.Num(k), 1000 * k);
  }
  // Kinds run from 1 to 7; a number just outside gives 0 rather than an error.
  EXPECT_EQ(r.Atk(0), 0);
  EXPECT_EQ(r.Num(8), 0);

  // A negative price or attack, a paying resource that is no kind: content errors naming the cell.
  std::string negative = row;
  // The search stops at the first match, which is atk1; the commas keep it from matching inside
  // 1000.
  negative.replace(negative.find(",100,"), 5, ",-100,");
  std::string noKind = row;
  noKind.replace(noKind.find(",100,0,"), 7, ",100,8,");
  const std::pair<std::string, std::string> refused[] = {
      {negative, "cfg_Arrow2 line 2 column 2 (atk1): -100 must not be negative"},
      {noKind, "cfg_Arrow2 line 2 column 3 (type1): 8 is not a resource kind (0 to 7)"},
  };
  for (const auto& [text, error] : refused) {
    folder.Write("cfg_Arrow2", header + "\n" + text + "\n");
    try {
      GameConfigManager<std::int32_t, ArrowSpendConfig> bad("cfg_Arrow2");
      ADD_FAILURE() << "no error for " << text;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }

  // Cuts the row at its last comma, which drops num7 and leaves 21 of the 22 cells.
  folder.Write("cfg_ArrowShort", header + "\n" + row.substr(0, row.rfind(',')) + "\n");
  try {
    GameConfigManager<std::int32_t, ArrowSpendConfig> shortTable("cfg_ArrowShort");
    FAIL() << "no error";
  } catch (const ConfigError& e) {
    EXPECT_STREQ(e.what(), "cfg_ArrowShort line 2 column 22 (num7): the row has only 21 cells");
  }
}

}  // namespace
}  // namespace game
