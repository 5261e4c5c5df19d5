// Feeds arbitrary bytes to the TCP stream resolver, cut into reads at the sizes the input's
// first bytes name; every delivered frame must lie inside the buffer it came with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/share/stream_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  net::StreamResolver resolver;
  resolver.SetStackNumberMax(1 + data[0] % 60);
  const std::size_t cut = 1 + data[1] % 64;
  const std::span<const std::uint8_t> stream(data + 2, size - 2);
  const auto deliver = [](std::uint8_t, std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count) {
    if (index < 0 || count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
      std::abort();
    volatile std::uint8_t sink = 0;
    for (std::int32_t i = 0; i < count; ++i) sink ^= buffer[static_cast<std::size_t>(index + i)];
    (void)sink;
  };
  for (std::size_t at = 0; at < stream.size(); at += cut) {
    const auto read = stream.subspan(at, std::min(cut, stream.size() - at));
    resolver.ResolveBuffer(read, 0, static_cast<std::int32_t>(read.size()), deliver, {});
  }
  return 0;
}
