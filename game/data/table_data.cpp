/*
 * Holds the header and rows of one table; a header set later replaces the pointer, so holders of
 * the earlier one keep their names.
 */
#include "game/data/table_data.h"

#include <stdexcept>

namespace game {

void TableData::SetKeyNames(std::vector<std::string> keyNames) {
  _key_names = std::make_shared<const std::vector<std::string>>(std::move(keyNames));
}

const RowData& TableData::GetRowData(std::int32_t idx) const {
  if (idx < 0 || idx >= GetRowCount())
    throw std::out_of_range(_name + ": no row " + std::to_string(idx) + " of " + std::to_string(GetRowCount()));
  return _row_values[static_cast<std::size_t>(idx)];
}

}  // namespace game
