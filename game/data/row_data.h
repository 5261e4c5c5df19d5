#pragma once
// One row of a configuration table: its cells in order, addressed by position from 0, with
// typed getters. A cell that does not parse, or a position past the last cell, is a content
// error (ConfigError naming the table, line and column). Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class RowData {
 public:
  RowData() = default;
  // `source` (the table's name), `line` (1-based line in its text) and `header` (the column
  // names) only serve the error texts.
  RowData(std::vector<std::string> cells, std::string source, int line,
          std::shared_ptr<const std::vector<std::string>> header = nullptr);

  void SetKeyNames(std::vector<std::string> keyNames) { _key_names = std::move(keyNames); }
  void SetColumnVal(std::vector<std::string> val) { _column_values = std::move(val); }

  [[nodiscard]] const std::string& GetString(int idx) const;
  [[nodiscard]] std::uint8_t GetInt8(int idx) const;
  [[nodiscard]] std::int16_t GetInt16(int idx) const;
  [[nodiscard]] std::int32_t GetInt32(int idx) const;
  // GetInt32 for a cell that counts something (a price, hit points, an attack): a negative
  // number is a content error too.
  [[nodiscard]] std::int32_t GetCount(int idx) const;
  [[nodiscard]] std::int64_t GetInt64(int idx) const;
  [[nodiscard]] float GetFloat32(int idx) const;
  [[nodiscard]] double GetDouble(int idx) const;
  // The cell split at every "#", each piece an int32.
  [[nodiscard]] std::vector<std::int32_t> GetInt32Array(int idx) const;
  // True unless the cell is exactly "0".
  [[nodiscard]] bool GetBool(int idx) const;
  // The cell under `keyName` among the row's own key names; when absent, logs "key not exit."
  // and gives the empty string (the reader does not attach key names to rows).
  [[nodiscard]] std::string GetString(const std::string& keyName) const;

  [[nodiscard]] int CellCount() const { return static_cast<int>(_column_values.size()); }
  [[nodiscard]] const std::vector<std::string>& Cells() const { return _column_values; }
  [[nodiscard]] const std::string& Source() const { return _source; }
  [[nodiscard]] int Line() const { return _line; }

  // "cfg_Level line 7 column 2 (hp)": where cell `idx` sits, for error texts.
  [[nodiscard]] std::string Where(int idx) const;

 private:
  [[noreturn]] void ThrowNotNumber(int idx, const char* typeName) const;
  template <class I>
  I ParseInteger(int idx, const std::string& text, const char* typeName) const;

  std::vector<std::string> _key_names;
  std::vector<std::string> _column_values;
  std::string _source;
  int _line = 0;
  std::shared_ptr<const std::vector<std::string>> _header;
};

}  // namespace game
