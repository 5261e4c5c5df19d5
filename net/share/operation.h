#pragma once
// Operation and OperationList: the synchronised actions that client and server batch and
// exchange (command 18), and FuncData / Data, the decoded call and the per-value entry of the
// remote-call encoding. Plain value types; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/share/maths/quaternion.h"
#include "net/share/maths/vector.h"
#include "net/share/value.h"

namespace net {

// A decoded call: the function name (may be absent) and the arguments in call order.
struct FuncData {
  std::optional<std::string> name;
  std::vector<Value> pars;

  FuncData() = default;
  FuncData(std::optional<std::string> name_, std::vector<Value> pars_)
      : name(std::move(name_)), pars(std::move(pars_)) {}

  // "{name}:{pars}" where the argument array prints as its type, "System.Object[]".
  [[nodiscard]] std::string ToString() const;
};

// One entry of the remote-call payload: a full type name and the encoded value.
struct Data {
  std::string type;
  Bytes buffer;

  Data() = default;
  Data(std::string type_, Bytes buffer_) : type(std::move(type_)), buffer(std::move(buffer_)) {}
};

// One synchronised action. Texts may be absent; `buffer` starts empty, never absent.
struct Operation {
  std::uint8_t cmd = 0;
  std::optional<std::string> name;
  Vector3 position;
  Quaternion rotation;
  Vector3 direction;
  std::int32_t index = 0;
  float health = 0.0f;
  std::optional<Bytes> buffer = Bytes{};
  std::optional<std::string> name1;
  std::optional<std::string> name2;

  Operation() = default;
  explicit Operation(std::uint8_t cmd_) : cmd(cmd_) {}
  Operation(std::uint8_t cmd_, Bytes buffer_) : cmd(cmd_), buffer(std::move(buffer_)) {}
  Operation(std::uint8_t cmd_, std::string name_) : cmd(cmd_), name(std::move(name_)) {}
  Operation(std::uint8_t cmd_, std::string name_, std::string name1_)
      : cmd(cmd_), name(std::move(name_)), name1(std::move(name1_)) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& direction_)
      : cmd(cmd_), name(std::move(name_)), direction(direction_) {}
  Operation(std::uint8_t cmd_, std::string name_, std::int32_t index_)
      : cmd(cmd_), name(std::move(name_)), index(index_) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& position_, const Quaternion& rotation_)
      : cmd(cmd_), name(std::move(name_)), position(position_), rotation(rotation_) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& direction_, const Vector3& position_,
            const Quaternion& rotation_)
      : cmd(cmd_), name(std::move(name_)), position(position_), rotation(rotation_), direction(direction_) {}

  // Decodes `buffer` as a remote call. Throws SerializeError on malformed data; an absent or
  // empty buffer gives an empty FuncData.
  [[nodiscard]] FuncData GetData() const;
  // "{cmd}:{name}:{position}:{rotation}:{direction}".
  [[nodiscard]] std::string ToString() const;

  // Exact comparison of every member.
  friend bool operator==(const Operation& a, const Operation& b);
};

// One batch of operations, stamped with the sync tick that produced it.
struct OperationList {
  std::int64_t frame = 0;
  List<Operation> operations;

  OperationList() = default;
  explicit OperationList(List<Operation> operations_) : operations(std::move(operations_)) {}
  OperationList(std::int64_t frame_, List<Operation> operations_) : frame(frame_), operations(std::move(operations_)) {}

  void Add(Operation op) { operations.push_back(std::move(op)); }

  friend bool operator==(const OperationList& a, const OperationList& b) {
    return a.frame == b.frame && a.operations == b.operations;
  }
};

}  // namespace net
