/*
 * Builds single rows of text cells in memory and checks how RowData turns them into numbers,
 * bools, arrays and strings, and what it reports for a cell it can't read. Row supplies the fixed
 * table name, line number and column names, and ErrorOf turns a thrown ConfigError into text so
 * that whole messages can be compared. Calls count cells from 0, while messages count columns from
 * 1.
 */
#include "game/data/row_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "game/data/config_error.h"

namespace game {
namespace {

RowData Row(std::vector<std::string> cells) {
  // Three names only, so a message about index 2 says "column 3 (bosshp)" while index 3 says just
  // "column 4".
  auto header = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"id", "hp", "bosshp"});
  return RowData(std::move(cells), "cfg_Test", 5, header);
}

// Catches ConfigError alone; any other exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "no error";
}

TEST(RowData, ParsesEachNumberType) {
  // 200 doesn't fit a signed byte, so GetInt8 has to read 0 to 255.
  const RowData row = Row({"200", "-300", "2147483647", "-9000000000", "1.5", "2.25", "+7"});
  EXPECT_EQ(row.GetInt8(0), 200);
  EXPECT_EQ(row.GetInt16(1), -300);
  EXPECT_EQ(row.GetInt32(2), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(row.GetInt64(3), -9000000000LL);
  EXPECT_FLOAT_EQ(row.GetFloat32(4), 1.5f);
  EXPECT_DOUBLE_EQ(row.GetDouble(5), 2.25);
  EXPECT_EQ(row.GetInt32(6), 7);
  EXPECT_EQ(row.GetString(1), "-300");
}

TEST(RowData, GetBoolIsTrueUnlessTheCellIsZero) {
  const RowData row = Row({"1", "true", "", "0", "00"});
  EXPECT_TRUE(row.GetBool(0));
  EXPECT_TRUE(row.GetBool(1));
  // Only the exact text "0" is false: an empty cell and "00" both count as true.
  EXPECT_TRUE(row.GetBool(2));
  EXPECT_FALSE(row.GetBool(3));
  EXPECT_TRUE(row.GetBool(4));
}

TEST(RowData, GetInt32ArraySplitsAtHash) {
  const RowData row = Row({"1#2#3", "42", "5##6"});
  EXPECT_EQ(row.GetInt32Array(0), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(row.GetInt32Array(1), (std::vector<std::int32_t>{42}));
  // The empty part between the two hashes is an error, not a skipped element.
  EXPECT_NE(ErrorOf([&] { (void)row.GetInt32Array(2); }).find("cfg_Test line 5 column 3 (bosshp)"), std::string::npos);
}

TEST(RowData, CellThatIsNotANumberNamesTableLineAndColumn) {
  engine::LogCapture log;
  const RowData row = Row({"1", "abc", "", "300", "2147483648", "1e999", "12x"});
  EXPECT_EQ(ErrorOf([&] { (void)row.GetInt32(1); }), "cfg_Test line 5 column 2 (hp): \"abc\" is not an int32");
  EXPECT_EQ(ErrorOf([&] { (void)row.GetInt32(2); }), "cfg_Test line 5 column 3 (bosshp): \"\" is not an int32");
  EXPECT_EQ(ErrorOf([&] { (void)row.GetInt8(3); }), "cfg_Test line 5 column 4: \"300\" is not a byte (0 to 255)");
  // One more than the largest int32, so it must be refused rather than wrap round.
  EXPECT_EQ(ErrorOf([&] { (void)row.GetInt32(4); }), "cfg_Test line 5 column 5: \"2147483648\" is not an int32");
  EXPECT_EQ(ErrorOf([&] { (void)row.GetFloat32(5); }), "cfg_Test line 5 column 6: \"1e999\" is not a float");
  EXPECT_EQ(ErrorOf([&] { (void)row.GetDouble(6); }), "cfg_Test line 5 column 7: \"12x\" is not a double");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cfg_Test line 5 column 2 (hp): \"abc\" is not an int32"));
}

TEST(RowData, ReadingPastTheLastCellIsAContentError) {
  const RowData row = Row({"1", "2"});
  EXPECT_EQ(ErrorOf([&] { (void)row.GetInt32(2); }), "cfg_Test line 5 column 3 (bosshp): the row has only 2 cells");
  EXPECT_EQ(ErrorOf([&] { (void)row.GetString(-1); }), "cfg_Test line 5 column 0: the row has only 2 cells");
}

TEST(RowData, GetStringByKeyNeedsTheRowsOwnKeyNames) {
  engine::LogCapture log;
  RowData row = Row({"1", "100"});
  // The header given to Row does contain hp, but lookup by key uses only the names set through
  // SetKeyNames.
  EXPECT_EQ(row.GetString(std::string("hp")), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "key not exit."));

  row.SetKeyNames({"id", "hp"});
  EXPECT_EQ(row.GetString(std::string("hp")), "100");
  // Replaces the cells and keeps the key names, so hp still means index 1, which the one-cell row
  // no longer has.
  row.SetColumnVal({"2"});
  EXPECT_EQ(row.GetString(std::string("id")), "2");
  EXPECT_THROW((void)row.GetString(std::string("hp")), ConfigError);
}

}  // namespace
}  // namespace game
