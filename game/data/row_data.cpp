/*
 * Reads configuration cells as typed values and refuses text that is not wholly a value of the
 * requested type. Each typed getter first passes through the positional GetString, which checks
 * the position, and then through ParseInteger or ParseFloating, which must consume the entire
 * cell. Failures leave through ThrowConfigError with a text from Where, so a returned number has
 * been fully parsed. The lookup by key name is separate and depends on SetKeyNames having been
 * called.
 */
#include "game/data/row_data.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "game/data/config_error.h"

namespace game {
namespace {

// Decimal text as the table format writes it: an optional sign, then the number, nothing else.
std::string_view WithoutPlus(const std::string& text) {
  std::string_view view(text);
  // std::from_chars does not accept a leading plus, so "+5" is cut to "5". "+-5" and a lone "+"
  // keep their plus and therefore fail to parse, instead of slipping through as -5 or as nothing.
  if (view.size() > 1 && view.front() == '+' && view[1] != '-' && view[1] != '+') view.remove_prefix(1);
  return view;
}

template <class F>
bool ParseFloating(const std::string& text, F& out) {
  const std::string_view view = WithoutPlus(text);
  if (view.empty()) return false;
  const auto result = std::from_chars(view.data(), view.data() + view.size(), out, std::chars_format::general);
  // Checking the end pointer rejects trailing text such as "1.5x" or a trailing space. from_chars
  // also understands "inf" and "nan", which isfinite turns away; exponents such as "1e3" pass.
  return result.ec == std::errc() && result.ptr == view.data() + view.size() && std::isfinite(out);
}

}  // namespace

RowData::RowData(std::vector<std::string> cells, std::string source, int line,
                 std::shared_ptr<const std::vector<std::string>> header)
    : _column_values(std::move(cells)), _source(std::move(source)), _line(line), _header(std::move(header)) {}

std::string RowData::Where(int idx) const {
  std::string text = _source.empty() ? std::string("table") : _source;
  if (_line > 0) text += " line " + std::to_string(_line);
  text += " column " + std::to_string(idx + 1);
  // GetString also calls this for positions outside the row, so the header is consulted only after
  // its own range check.
  if (_header && idx >= 0 && idx < static_cast<int>(_header->size()) && !(*_header)[idx].empty())
    text += " (" + (*_header)[idx] + ")";
  return text;
}

const std::string& RowData::GetString(int idx) const {
  if (idx < 0 || idx >= CellCount())
    ThrowConfigError(Where(idx) + ": the row has only " + std::to_string(CellCount()) + " cells");
  return _column_values[static_cast<std::size_t>(idx)];
}

std::int32_t RowData::GetCount(int idx) const {
  const std::int32_t v = GetInt32(idx);
  if (v < 0) ThrowConfigError(Where(idx) + ": " + std::to_string(v) + " must not be negative");
  return v;
}

void RowData::ThrowNotNumber(int idx, const char* typeName) const {
  // Indexes the cell unchecked: callers must have fetched it through GetString first.
  ThrowConfigError(Where(idx) + ": \"" + _column_values[static_cast<std::size_t>(idx)] + "\" is not " + typeName);
}

template <class I>
I RowData::ParseInteger(int idx, const std::string& text, const char* typeName) const {
  const std::string_view view = WithoutPlus(text);
  I value{};
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value, 10);
  // One test covers an empty cell, a value too large for the type ("256" for a byte), a minus sign
  // on an unsigned type, and leftovers as in "12a". ThrowNotNumber does not return, so the value
  // is never handed out after a failure.
  if (view.empty() || result.ec != std::errc() || result.ptr != view.data() + view.size())
    ThrowNotNumber(idx, typeName);
  return value;
}

std::uint8_t RowData::GetInt8(int idx) const {
  return ParseInteger<std::uint8_t>(idx, GetString(idx), "a byte (0 to 255)");
}
std::int16_t RowData::GetInt16(int idx) const { return ParseInteger<std::int16_t>(idx, GetString(idx), "an int16"); }
std::int32_t RowData::GetInt32(int idx) const { return ParseInteger<std::int32_t>(idx, GetString(idx), "an int32"); }
std::int64_t RowData::GetInt64(int idx) const { return ParseInteger<std::int64_t>(idx, GetString(idx), "an int64"); }

float RowData::GetFloat32(int idx) const {
  float value = 0.0f;
  if (!ParseFloating(GetString(idx), value)) ThrowNotNumber(idx, "a float");
  return value;
}

double RowData::GetDouble(int idx) const {
  double value = 0.0;
  if (!ParseFloating(GetString(idx), value)) ThrowNotNumber(idx, "a double");
  return value;
}

std::vector<std::int32_t> RowData::GetInt32Array(int idx) const {
  const std::string& cell = GetString(idx);
  std::vector<std::int32_t> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = cell.find('#', start);
    // "3#14" gives the pieces "3" and "14". Empty pieces are not skipped: an empty cell, "3#" and
    // "3##14" all throw.
    const std::string piece = cell.substr(start, end == std::string::npos ? std::string::npos : end - start);
    values.push_back(ParseInteger<std::int32_t>(idx, piece, "a list of int32 joined by #"));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

bool RowData::GetBool(int idx) const { return GetString(idx) != "0"; }

std::string RowData::GetString(const std::string& keyName) const {
  for (std::size_t i = 0; i < _key_names.size(); ++i) {
    if (_key_names[i] != keyName) continue;
    // Key names and cells are paired by index, and the first matching name wins. A known key with
    // no cell behind it throws, unlike an unknown key.
    if (i < _column_values.size()) return _column_values[i];
    ThrowConfigError(Where(static_cast<int>(i)) + ": the row has only " + std::to_string(CellCount()) + " cells");
  }
  engine::Debug::LogError("key not exit.");
  return {};
}

}  // namespace game
