/*
 * Feeds short texts to the CSV reader and checks the cells, rows and line numbers that come out.
 * The earlier tests parse text given in place; the last two go through a TableFolder and look a
 * table up by name under config/. Blank handling is the delicate part: a line of length zero
 * vanishes, while a line holding only spaces or tabs stays a row.
 */
#include "game/data/csv_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "game/data/config_error.h"
#include "table_fixture.h"

namespace game {
namespace {

using Cells = std::vector<std::string>;

TEST(CsvHandler, SplitsALineIntoTrimmedCells) {
  struct Case {
    const char* line;
    Cells cells;
  };
  // Tabs are dropped even inside a cell, so "2\t0\t0" reads as 200. N commas give N + 1 cells, so
  // even an empty line yields one empty cell.
  const Case cases[] = {
      {"1, 100 ,3", {"1", "100", "3"}},
      {"1,2,", {"1", "2", ""}},   // a trailing comma adds one empty cell
      {"1,\t200", {"1", "200"}},  // tabs take no place in any cell
      {"1,2\t0\t0", {"1", "200"}},
      {" \t1,2\r", {"1", "2"}},            // space, tab and CR trimmed at the ends
      {"a,\"b,c\"", {"a", "\"b", "c\""}},  // no quoting: every comma separates
      {"", {""}},
      {" \t \r", {""}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CsvHandler::GetInstance().ParseRowData(c.line), c.cells);
  }
}

TEST(CsvHandler, FirstLineIsTheHeaderAndTheRestAreRows) {
  const TableData table = CsvHandler::GetInstance().ParseText("t", "id,hp\n1,10\n2,20\n");
  EXPECT_EQ(table.KeyNames(), (Cells{"id", "hp"}));
  ASSERT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetRowData(1).Cells(), (Cells{"2", "20"}));
  // Rows are counted from zero without the header, so with two rows index 2 is the first out of
  // range.
  EXPECT_THROW((void)table.GetRowData(2), std::out_of_range);
}

TEST(CsvHandler, CrLfTextParsesLikeLfText) {
  const auto& csv = CsvHandler::GetInstance();
  const TableData lf = csv.ParseText("t", "id,hp\n1, 100\n2,200,\n");
  const TableData crlf = csv.ParseText("t", "id,hp\r\n1, 100\r\n2,200,\r\n");
  EXPECT_EQ(lf.KeyNames(), crlf.KeyNames());
  ASSERT_EQ(lf.GetRowCount(), crlf.GetRowCount());
  for (int i = 0; i < lf.GetRowCount(); ++i) EXPECT_EQ(lf.GetRowData(i).Cells(), crlf.GetRowData(i).Cells());
}

TEST(CsvHandler, DropsEmptyLinesAndKeepsTheFileLineNumbers) {
  const TableData table = CsvHandler::GetInstance().ParseText("t", "\nid\n\n1\n\n\n2");
  EXPECT_EQ(table.KeyNames(), (Cells{"id"}));
  ASSERT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetRowData(0).Line(), 4);
  EXPECT_EQ(table.GetRowData(1).Line(), 7);
}

TEST(CsvHandler, ALineOfBlanksIsStillARowWithOneEmptyCell) {
  const TableData table = CsvHandler::GetInstance().ParseText("t", "id\n  \t\r\n1\n");
  ASSERT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetRowData(0).Cells(), (Cells{""}));
}

TEST(CsvHandler, EmptyTextGivesAnEmptyTable) {
  const TableData table = CsvHandler::GetInstance().ParseText("t", "");
  EXPECT_TRUE(table.KeyNames().empty());
  EXPECT_EQ(table.GetRowCount(), 0);
}

TEST(CsvHandler, ReadsTheResourceUnderConfig) {
  testing::TableFolder folder;
  folder.Write("cfg_Small", "id,hp\n7,70\n");
  const TableData table = CsvHandler::GetInstance().ParseTable("cfg_Small");
  ASSERT_EQ(table.GetRowCount(), 1);
  EXPECT_EQ(table.GetRowData(0).GetInt32(1), 70);
  EXPECT_EQ(table.Name(), "cfg_Small");
}

TEST(CsvHandler, MissingResourceIsAContentError) {
  testing::TableFolder folder;
  // The capture has to be in place before the parse, since the error is both logged and thrown.
  engine::LogCapture log;
  try {
    (void)CsvHandler::GetInstance().ParseTable("cfg_Nothing");
    FAIL() << "no error";
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("cfg_Nothing: resource config/cfg_Nothing not found"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cfg_Nothing: resource config/cfg_Nothing not found"));
}

}  // namespace
}  // namespace game
