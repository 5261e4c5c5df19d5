#pragma once
// Frame payloads that are NetConvert calls with an empty function name: the reliable-transfer
// acknowledgement (command 14) and the operation batch (command 18). Any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/share/operation.h"
#include "net/share/value.h"

namespace net {

// Acknowledgement of a reliable-transfer chunk: complete says the whole transfer arrived;
// otherwise `index` is the chunk asked for next. `cmd` is the acknowledged transfer's command.
struct RTAck {
  std::int32_t index = 0;
  bool complete = false;
  std::uint8_t cmd = 0;
};

// "" with the three arguments index (Int32), complete (Boolean), command (Byte).
[[nodiscard]] Bytes BuildAckPayload(const RTAck& ack);
// nullopt, with the reason in `error`, when the payload is malformed or does not carry exactly
// those three arguments.
[[nodiscard]] std::optional<RTAck> ParseAckPayload(std::span<const std::uint8_t> payload, std::string* error = nullptr);

// "" with a one-element argument array holding the batch.
[[nodiscard]] Bytes BuildOperationSyncPayload(const OperationList& batch);
// nullopt, with the reason in `error`, when the payload is malformed or holds no batch.
[[nodiscard]] std::optional<OperationList> ParseOperationSyncPayload(std::span<const std::uint8_t> payload,
                                                                     std::string* error = nullptr);

}  // namespace net
