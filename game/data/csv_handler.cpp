/*
 * Turns a text resource into a table: ParseTable loads the text for ParseText, which cuts it into
 * lines and has ParseRowData cut each line into cells. The first non-empty line gives the column
 * names, and each later one becomes a row that shares them.
 */
#include "game/data/csv_handler.h"

#include <algorithm>

#include "engine/resources/resources.h"
#include "game/data/config_error.h"

namespace game {
namespace {

std::string_view Trim(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  // Nothing but chars; substr would throw on npos.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(chars);
  return text.substr(first, last - first + 1);
}

}  // namespace

TableData CsvHandler::ParseTable(const std::string& fileName) const {
  const std::string path = kFolder + fileName;
  const auto text = engine::Resources::LoadText(path);
  if (!text) ThrowConfigError(fileName + ": resource " + path + " not found under " + engine::Resources::AssetsRoot());
  return ParseText(fileName, *text);
}

TableData CsvHandler::ParseText(const std::string& name, std::string_view text) const {
  TableData table(name);
  bool header = true;
  int lineNumber = 0;
  std::size_t start = 0;
  // With "a\nb" start runs 0, 2, 4 and passes the size of 3, which ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    // Counted before empty lines are skipped, so error texts give the line number in the file.
    ++lineNumber;
    start = end + 1;
    if (line.empty()) continue;  // two line feeds in a row, or the end of the text
    std::vector<std::string> cells = ParseRowData(line);
    if (header) {
      table.SetKeyNames(std::move(cells));
      header = false;
    } else {
      table.AddRowData(RowData(std::move(cells), name, lineNumber, table.SharedKeyNames()));
    }
  }
  return table;
}

std::vector<std::string> CsvHandler::ParseRowData(std::string_view rowStr) const {
  const std::string_view trimmed = Trim(rowStr, " \r\t");
  std::string line;
  line.reserve(trimmed.size());
  for (const char c : trimmed)
    if (c != '\t') line.push_back(c);

  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::string_view cell =
        std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // A comma at the end leaves an empty last cell: "1,,x," gives "1", "", "x", "".
    cells.emplace_back(Trim(cell, " "));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cells;
}

}  // namespace game
