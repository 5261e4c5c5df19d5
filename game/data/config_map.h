#pragma once
// The rows of one loaded table by key. Looking up a key the table lacks through at() or [] is
// a content error (ConfigError naming the table and the key); find() gives null instead, and
// FindOrLog null with the content error in the log (for the rules at run time, which refuse).
// Main thread.

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "game/data/config_error.h"

namespace game {

template <class TKey, class TValue>
class ConfigMap {
 public:
  using Map = std::map<TKey, TValue>;

  ConfigMap() = default;
  explicit ConfigMap(std::string tableName) : _table_name(std::move(tableName)) {}

  [[nodiscard]] const TValue& at(const TKey& key) const {
    const auto it = _rows.find(key);
    if (it == _rows.end()) ThrowConfigError(MissingKeyText(key));
    return it->second;
  }
  [[nodiscard]] const TValue& operator[](const TKey& key) const { return at(key); }
  [[nodiscard]] const TValue* find(const TKey& key) const {
    const auto it = _rows.find(key);
    return it == _rows.end() ? nullptr : &it->second;
  }
  [[nodiscard]] const TValue* FindOrLog(const TKey& key) const {
    const TValue* row = find(key);
    if (row == nullptr) LogContentError(MissingKeyText(key));
    return row;
  }
  [[nodiscard]] bool contains(const TKey& key) const { return _rows.count(key) != 0; }
  [[nodiscard]] std::size_t size() const { return _rows.size(); }
  [[nodiscard]] bool empty() const { return _rows.empty(); }
  [[nodiscard]] typename Map::const_iterator begin() const { return _rows.begin(); }
  [[nodiscard]] typename Map::const_iterator end() const { return _rows.end(); }
  [[nodiscard]] const std::string& TableName() const { return _table_name; }

  // False, and no change, when the key is present.
  bool Insert(const TKey& key, TValue value) { return _rows.emplace(key, std::move(value)).second; }

 private:
  [[nodiscard]] std::string MissingKeyText(const TKey& key) const {
    std::ostringstream text;
    text << _table_name << ": no row with key " << key;
    return text.str();
  }

  std::string _table_name;
  Map _rows;
};

}  // namespace game
