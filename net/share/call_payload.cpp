/*
 * Builds and parses two kinds of frame payload, both encoded as NetConvert calls without a
 * function name. The builders serialize an argument array; the parsers decode through
 * DecodeUnnamed, then check the number and types of the arguments before returning a result. A
 * refused payload gives nullopt, with the reason in `error` if the caller passed one.
 */
#include "net/share/call_payload.h"

#include <vector>

#include "net/share/netconvert.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Decodes a call with an empty (or absent) name; false with the reason otherwise.
bool DecodeUnnamed(std::span<const std::uint8_t> payload, FuncData& call, std::string* error) {
  if (!NetConvert::TryDeserialize(payload, call, error)) return false;
  // An absent name and an empty one both pass; a name such as "Move" is refused.
  if (call.name && !call.name->empty()) return Fail(error, "the call carries a function name");
  return true;
}

}  // namespace

Bytes BuildAckPayload(const RTAck& ack) {
  return NetConvert::Serialize(std::vector<Value>{Value(ack.index), Value(ack.complete), Value(ack.cmd)});
}

std::optional<RTAck> ParseAckPayload(std::span<const std::uint8_t> payload, std::string* error) {
  FuncData call;
  if (!DecodeUnnamed(payload, call, error)) return std::nullopt;
  if (call.pars.size() != 3) {
    Fail(error, "an acknowledgement carries three arguments");
    return std::nullopt;
  }
  RTAck ack;
  // The test stops at the first argument that does not convert, and the partly filled `ack` is
  // then dropped.
  if (!FromValue(call.pars[0], ack.index) || !FromValue(call.pars[1], ack.complete) ||
      !FromValue(call.pars[2], ack.cmd)) {
    Fail(error, "acknowledgement arguments are not Int32, Boolean, Byte");
    return std::nullopt;
  }
  return ack;
}

Bytes BuildOperationSyncPayload(const OperationList& batch) {
  return NetConvert::Serialize(std::vector<Value>{ToValue(batch)});
}

std::optional<OperationList> ParseOperationSyncPayload(std::span<const std::uint8_t> payload, std::string* error) {
  FuncData call;
  if (!DecodeUnnamed(payload, call, error)) return std::nullopt;
  OperationList batch;
  if (call.pars.size() != 1 || !FromValue(call.pars[0], batch)) {
    Fail(error, "an operation batch carries one OperationList");
    return std::nullopt;
  }
  return batch;
}

}  // namespace net
