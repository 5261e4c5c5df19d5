#pragma once
// A parameter bag handed to broadcast listeners, with a process-wide pool of spare bundles.
// Main thread only.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace infra {

class DataBundle : public std::enable_shared_from_this<DataBundle> {
 public:
  DataBundle() = default;
  DataBundle(const DataBundle&) = delete;
  DataBundle& operator=(const DataBundle&) = delete;

  // A bundle from the pool, or a new empty one when the pool is empty.
  [[nodiscard]] static std::shared_ptr<DataBundle> getDefaultBundle();
  // Spare bundles waiting in the pool.
  [[nodiscard]] static std::size_t PoolCount();

  // Stores `value` under `key`. A key already present keeps its value and logs "重复的key值".
  // Character strings are stored as std::string.
  template <class T>
  DataBundle& setValue(const std::string& key, T&& value) {
    if (haskey(key)) {
      LogDuplicateKey(key);
      return *this;
    }
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*> || std::is_same_v<V, std::string_view>)
      m_dicParams.emplace(key, std::string(value));
    else m_dicParams.emplace(key, std::forward<T>(value));
    return *this;
  }

  // The value under `key` as T. An absent key logs "没有key值为：" + key + "的相关内容" and gives
  // `defaultvalue`; a value of another type is logged as an error and gives `defaultvalue`.
  template <class T>
  [[nodiscard]] T getValue(const std::string& key, T defaultvalue = T{}) const {
    const auto it = m_dicParams.find(key);
    if (it == m_dicParams.end()) {
      LogMissingKey(key);
      return defaultvalue;
    }
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    LogWrongType(key, it->second.type().name(), typeid(T).name());
    return defaultvalue;
  }

  [[nodiscard]] bool haskey(const std::string& key) const { return m_dicParams.count(key) != 0; }
  [[nodiscard]] std::size_t Count() const { return m_dicParams.size(); }
  void clearData() { m_dicParams.clear(); }
  // Clears the bundle and puts it into the pool. A bundle already in the pool is not added
  // twice; a bundle not owned by a shared_ptr is only cleared.
  void recovery();

 private:
  static void LogDuplicateKey(const std::string& key);
  static void LogMissingKey(const std::string& key);
  static void LogWrongType(const std::string& key, const char* stored, const char* asked);

  std::map<std::string, std::any> m_dicParams;
  bool m_inPool = false;
};

}  // namespace infra
