#pragma once
// Shared checks of the progression catalogues' JSON (numbers that must be whole int32 values,
// texts, lists of whole numbers). Only for the catalogue readers' .cpp files: it includes
// nlohmann-json.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::catalogue {

// The whole int32 number at `key`, or absent when missing, fractional or out of range.
[[nodiscard]] std::optional<std::int32_t> Int(const nlohmann::json& item, const char* key);
// The text at `key`, or absent.
[[nodiscard]] std::optional<std::string> Text(const nlohmann::json& item, const char* key);
// The list of whole int32 numbers at `key`, or absent.
[[nodiscard]] std::optional<std::vector<std::int32_t>> IntList(const nlohmann::json& item, const char* key);
// The bool at `key`, or absent.
[[nodiscard]] std::optional<bool> Bool(const nlohmann::json& item, const char* key);
// Loads resource `path` as text; absent, with a content error line, when it is missing.
[[nodiscard]] std::optional<std::string> LoadText(const char* path);
// Writes the content error line for catalogue `path`.
void ReportError(const char* path, const std::string& why);

}  // namespace game::catalogue
