#pragma once
// NetConvert: the remote-call encoding. A call (a function name and an argument array) becomes
// one Protocol Buffers message listing one `Data` entry per value (the name first); each value
// is encoded with Protocol Buffers or, for the types that have no such layout, as UTF-16LE JSON
// that learns which members to leave out. Static; every function is safe from any thread.
//
//   payload := { 1: Data }*            Data := { 1: buffer (bytes), 2: type (UTF-8 text) }
//   "LoadData", no arguments:
//     0A 1B | 0A 0A | 0A 08 "LoadData" | 12 0D "System.String"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/share/operation.h"
#include "net/share/serialize_error.h"
#include "net/share/type_info.h"
#include "net/share/value.h"

namespace net {

// Learned JSON exclusions kept apart from the process-wide table. While a JsonExclusionScope
// names a table on a thread, what that thread's encoding and decoding learn goes into it (the
// process-wide entries still apply). A server keeps one per peer, so one peer's bad data never
// changes how another peer's data is read. Any thread.
class JsonExclusions {
 public:
  [[nodiscard]] std::vector<std::string> Get(const std::string& typeName) const;
  // False when the member was listed already.
  bool Add(const std::string& typeName, const std::string& member);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::vector<std::string>> filter_;
};

// Names `table` as the calling thread's exclusion table until destroyed (scopes nest).
class JsonExclusionScope {
 public:
  explicit JsonExclusionScope(JsonExclusions& table);
  ~JsonExclusionScope();
  JsonExclusionScope(const JsonExclusionScope&) = delete;
  JsonExclusionScope& operator=(const JsonExclusionScope&) = delete;

 private:
  JsonExclusions* previous_;
};

class NetConvert {
 public:
  using Callback = std::function<void(const std::optional<std::string>& name, std::vector<Value>& pars)>;

  // The payload of a call. Never fails towards the caller: on any failure (an absent argument,
  // a value that cannot be encoded) it logs through NDebug.LogError and returns an empty array.
  [[nodiscard]] static Bytes Serialize(const std::optional<std::string>& funcName, const std::vector<Value>& pars);
  // The same with the empty name "".
  [[nodiscard]] static Bytes Serialize(const std::vector<Value>& pars);

  // Decodes buffer[index .. index + count) and calls `func` exactly once (when given). Returns
  // false without calling when the range is empty or outside the buffer. Throws SerializeError
  // on malformed data. Arguments whose type cannot be resolved, or whose JSON cannot be read,
  // arrive absent.
  static bool Deserialize(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count,
                          const Callback& func);
  static bool Deserialize(std::span<const std::uint8_t> buffer, const Callback& func);
  // The decoded call; an empty record (both members absent) for an empty or invalid range.
  // Throws SerializeError on malformed data.
  [[nodiscard]] static FuncData Deserialize(std::span<const std::uint8_t> buffer, std::int64_t index,
                                            std::int64_t count);
  [[nodiscard]] static FuncData Deserialize(std::span<const std::uint8_t> buffer);
  // As Deserialize, reporting malformed data in `error` instead of throwing.
  [[nodiscard]] static bool TryDeserialize(std::span<const std::uint8_t> buffer, FuncData& out,
                                           std::string* error = nullptr);

  // The JSON form of `obj` as `type` (UTF-16LE, no byte-order mark); empty when it gives up.
  [[nodiscard]] static Bytes SerializeComplex(const TypeInfo& type, const Value& obj);
  // Reads buffer[index .. index + count) as the JSON form of `type`; absent when it gives up
  // (or when the range is empty or invalid).
  [[nodiscard]] static Value DeserializeComplex(const TypeInfo& type, std::span<const std::uint8_t> buffer,
                                                std::int64_t index, std::int64_t count);

  // True when values of `type` travel as Protocol Buffers, false for JSON.
  [[nodiscard]] static bool UsesProtobuf(const TypeInfo& type);

  // The process-wide learned JSON exclusions (`filter`) of a type name, in the order learned.
  [[nodiscard]] static std::vector<std::string> Excluded(const std::string& typeName);

  // Deadline of the JSON learning loop.
  static constexpr int kJsonDeadlineSeconds = 5;
};

}  // namespace net
