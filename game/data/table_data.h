#pragma once
// A parsed configuration table: the header's column names and the rows in file order.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/row_data.h"

namespace game {

class TableData {
 public:
  TableData() = default;
  explicit TableData(std::string name) : _name(std::move(name)) {}

  void SetKeyNames(std::vector<std::string> keyNames);
  void AddRowData(RowData rd) { _row_values.push_back(std::move(rd)); }
  // The row at `idx`; std::out_of_range past the last.
  [[nodiscard]] const RowData& GetRowData(std::int32_t idx) const;
  [[nodiscard]] std::int32_t GetRowCount() const { return static_cast<std::int32_t>(_row_values.size()); }

  [[nodiscard]] const std::vector<std::string>& KeyNames() const { return *_key_names; }
  // The header shared with the rows, for their error texts.
  [[nodiscard]] std::shared_ptr<const std::vector<std::string>> SharedKeyNames() const { return _key_names; }
  [[nodiscard]] const std::string& Name() const { return _name; }

 private:
  std::string _name;
  std::shared_ptr<const std::vector<std::string>> _key_names = std::make_shared<const std::vector<std::string>>();
  std::vector<RowData> _row_values;
};

}  // namespace game
