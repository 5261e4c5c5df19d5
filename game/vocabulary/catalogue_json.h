#pragma once
// Shared steps of the catalogue readers (arrows, weapons, shop, runes, pet skills,
// achievements): opening the document's list, checked fields (whole int32 numbers, texts, lists
// of whole numbers), failure reasons and the load with its content error line. Only for the
// catalogue readers' .cpp files: it includes nlohmann-json. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::catalogue {

// The whole int32 number at `key`, or absent when missing, fractional or out of range.
[[nodiscard]] std::optional<std::int32_t> Int(const nlohmann::json& item, const char* key);
// The text at `key`, or absent.
[[nodiscard]] std::optional<std::string> Text(const nlohmann::json& item, const char* key);
// The list of whole int32 numbers at `key`, or absent.
[[nodiscard]] std::optional<std::vector<std::int32_t>> IntList(const nlohmann::json& item, const char* key);
// The number at `key` (whole or not), or absent.
[[nodiscard]] std::optional<double> Number(const nlohmann::json& item, const char* key);
// The bool at `key`, or absent.
[[nodiscard]] std::optional<bool> Bool(const nlohmann::json& item, const char* key);
// Loads resource `path` as text; absent, with a content error line, when it is missing.
[[nodiscard]] std::optional<std::string> LoadText(const char* path);
// Writes the content error line for catalogue `path`.
void ReportError(const char* path, const std::string& why);

// A parser's failure: stores the reason in `error` (when given) and yields an empty optional,
// so that a parser writes `return fail(where + "...")`.
class Failure {
 public:
  explicit Failure(std::string* error) : m_error(error) {}
  std::nullopt_t operator()(std::string why) const {
    if (m_error != nullptr) *m_error = std::move(why);
    return std::nullopt;
  }

 private:
  std::string* m_error = nullptr;
};

// The list at `key` of the JSON document `text`; absent, with "not valid JSON" or
// "no \"key\" list" given to `fail`, when there is none.
[[nodiscard]] std::optional<nlohmann::json> OpenList(const std::string& text, const char* key, const Failure& fail);

// Loads catalogue resource `path` and parses it with `parse` (text, error) -> optional list;
// absent, with a content error line, when the resource is missing or refused.
template <class Parse>
[[nodiscard]] auto Load(const char* path, Parse parse) {
  decltype(parse(std::string(), nullptr)) parsed;
  const auto text = LoadText(path);
  if (!text) return parsed;
  std::string error;
  parsed = parse(*text, &error);
  if (!parsed) ReportError(path, error);
  return parsed;
}

}  // namespace game::catalogue
