/*
 * Turns catalogue text into JSON and hands out its fields with their types checked, so that a
 * missing or mistyped field comes back as an empty optional instead of an exception. LoadText
 * supplies the text, OpenList takes the named list out of it, and the field functions then read
 * single items. Int and IntList share AsInt, which decides what counts as a whole int32.
 */
#include "game/vocabulary/catalogue_json.h"

#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"

namespace game::catalogue {
namespace {

std::optional<std::int32_t> AsInt(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // Unsigned values are tested before any signed read: 18446744073709551615 read as int64 would
    // become -1 and pass the range check.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
      return static_cast<std::int32_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 is accepted as 3, while 3.5 is refused. The range is checked before the cast because
    // casting an out-of-range double is undefined behaviour.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(d);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> Int(const nlohmann::json& item, const char* key) {
  // The const operator[] requires an existing key, so contains is asked first; it is also false
  // when item is not an object.
  if (!item.contains(key)) return std::nullopt;
  return AsInt(item[key]);
}

std::optional<std::string> Text(const nlohmann::json& item, const char* key) {
  if (!item.contains(key) || !item[key].is_string()) return std::nullopt;
  return item[key].get<std::string>();
}

std::optional<std::vector<std::int32_t>> IntList(const nlohmann::json& item, const char* key) {
  if (!item.contains(key) || !item[key].is_array()) return std::nullopt;
  std::vector<std::int32_t> out;
  out.reserve(item[key].size());
  for (const auto& v : item[key]) {
    const auto i = AsInt(v);
    // One bad element refuses the whole list, so the positions of the others cannot shift.
    if (!i) return std::nullopt;
    out.push_back(*i);
  }
  return out;
}

std::optional<double> Number(const nlohmann::json& item, const char* key) {
  if (!item.contains(key) || !item[key].is_number()) return std::nullopt;
  return item[key].get<double>();
}

std::optional<bool> Bool(const nlohmann::json& item, const char* key) {
  if (!item.contains(key) || !item[key].is_boolean()) return std::nullopt;
  return item[key].get<bool>();
}

std::optional<std::string> LoadText(const char* path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) ReportError(path, "missing");
  return text;
}

void ReportError(const char* path, const std::string& why) {
  engine::Debug::LogError(std::string("content error: catalogue \"") + path + "\": " + why);
}

std::optional<nlohmann::json> OpenList(const std::string& text, const char* key, const Failure& fail) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return fail(std::string("not valid JSON: ") + e.what());  // the text names line and column
  }
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array())
    return fail(std::string("no \"") + key + "\" list");
  // Moves the list out of the local document, which spares a deep copy.
  return std::move(doc[key]);
}

}  // namespace game::catalogue
