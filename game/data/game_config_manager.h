#pragma once
// Loads one configuration table into a map from key (cell 0) to record (TValue::ParseRow), in
// file order; the header takes no part. Content errors (missing resource, bad cell, short
// row, duplicate key) are logged and thrown as ConfigError, so the access that loads fails.
// Main thread.

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

#include "game/data/config_error.h"
#include "game/data/config_map.h"
#include "game/data/csv_handler.h"
#include "game/data/row_data.h"

namespace game {

template <class TKey, class TValue>
class GameConfigManager {
 public:
  // Loads at once. The hooks called by this load are this class's own (empty) ones; a
  // subclass that overrides them constructs with DeferLoad and calls LoadConfig itself.
  explicit GameConfigManager(std::string fileName) : config_file_name(std::move(fileName)) { LoadConfig(); }
  virtual ~GameConfigManager() = default;

  [[nodiscard]] const ConfigMap<TKey, TValue>& Config_Dic() const { return config_dic; }
  // The row of `key`, or null when absent.
  [[nodiscard]] const TValue* GetConfigData(const TKey& key) const { return config_dic.find(key); }
  [[nodiscard]] const std::string& FileName() const { return config_file_name; }
  // How many times the table was (re)loaded: row pointers stay valid while this is unchanged.
  [[nodiscard]] std::uint64_t LoadCount() const { return load_count; }

  // A table of numbered rows (stages, levels, floors) must hold the keys 1, 2, ... without a
  // gap: otherwise a content error (ConfigError) naming the first missing key, or an empty table.
  void RequireKeysFromOne() const requires std::integral<TKey> {
    if (config_dic.empty()) ThrowConfigError(config_file_name + ": no rows");
    TKey expected = 1;
    for (const auto& entry : config_dic) {
      if (entry.first != expected) {
        ThrowConfigError(config_file_name + ": no row with key " + std::to_string(expected) +
                         " (the keys run 1, 2, ... without gaps)");
      }
      ++expected;
    }
  }

  void LoadConfig() {
    ++load_count;
    config_dic = ConfigMap<TKey, TValue>(config_file_name);
    const TableData table = CsvHandler::GetInstance().ParseTable(config_file_name);
    std::map<TKey, int> firstLine;
    for (std::int32_t i = 0; i < table.GetRowCount(); ++i) {
      const RowData& row = table.GetRowData(i);
      TValue record{};
      record.ParseRow(row);
      const TKey key = KeyOf(row);
      if (!config_dic.Insert(key, record)) {
        ThrowConfigError(config_file_name + " line " + std::to_string(row.Line()) + ": duplicate key " +
                         row.GetString(0) + " (first on line " + std::to_string(firstLine[key]) + ")");
      }
      firstLine[key] = row.Line();
      OnRowConfigLoaded(key, *config_dic.find(key));
    }
    OnAllRowConfigLoaded();
  }

 protected:
  struct DeferLoad {};
  GameConfigManager(std::string fileName, DeferLoad) : config_file_name(std::move(fileName)) {}

  virtual void OnRowConfigLoaded(const TKey& /*key*/, const TValue& /*val*/) {}
  virtual void OnAllRowConfigLoaded() {}

 private:
  static TKey KeyOf(const RowData& row) {
    if constexpr (std::is_same_v<TKey, std::string>) return row.GetString(0);
    else if constexpr (std::is_same_v<TKey, std::int64_t>) return row.GetInt64(0);
    else if constexpr (std::is_same_v<TKey, std::int16_t>) return row.GetInt16(0);
    else if constexpr (std::is_same_v<TKey, std::uint8_t>) return row.GetInt8(0);
    else return static_cast<TKey>(row.GetInt32(0));
  }

  std::string config_file_name;
  ConfigMap<TKey, TValue> config_dic;
  std::uint64_t load_count = 0;
};

}  // namespace game
