#pragma once
// Reads a configuration table: the text resource "config/<name>" from the assets, split into
// lines at LF (empty lines dropped), each trimmed of spaces, CR and tabs, tabs inside dropped,
// cells split at every comma (no quoting) and trimmed of spaces. The first line is the header.
// Process-wide singleton; main thread.

#include <string>
#include <string_view>
#include <vector>

#include "game/data/table_data.h"
#include "infra/singleton.h"

namespace game {

class CsvHandler : public infra::Singleton<CsvHandler> {
 public:
  // The table of resource `fileName` ("cfg_Level"). A missing resource is a content error
  // (ConfigError); an empty text gives an empty table.
  [[nodiscard]] TableData ParseTable(const std::string& fileName) const;
  // The same parse over `text`, named `name` in error texts.
  [[nodiscard]] TableData ParseText(const std::string& name, std::string_view text) const;
  // The cells of one line.
  [[nodiscard]] std::vector<std::string> ParseRowData(std::string_view rowStr) const;

  // Where tables live among the resources.
  static constexpr const char* kFolder = "config/";
};

}  // namespace game
