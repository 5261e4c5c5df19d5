// Feeds arbitrary chunk payloads to the reliable-transfer receiver (each preceded by a one-byte
// length) and the whole input to the call-with-block splitter. Malformed data may only end in
// SerializeError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/client/call_with_block.h"
#include "net/client/reliable_receiver.h"
#include "net/share/netconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    net::ResolvingRT(bytes, {});
  } catch (const net::SerializeError&) {
  }
  net::ReliableReceiver receiver;
  net::ReliableReceiver::Handlers handlers;
  handlers.acknowledge = [](std::int32_t, bool, std::uint8_t) {};
  handlers.call = [](net::FuncData) {};
  handlers.rawData = [](const net::Bytes&) {};
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const auto payload = bytes.subspan(at + 1, length);
    at += 1 + length;
    const auto chunk = net::ParseRTChunkPayload(payload);
    if (!chunk) continue;
    try {
      receiver.ReliableTransport(13, chunk->header, chunk->progress, chunk->chunk, handlers);
    } catch (const net::SerializeError&) {
    }
  }
  return 0;
}
