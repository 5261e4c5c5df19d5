// Feeds arbitrary bytes to every frame and fixed-payload resolver.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/share/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // The offset is 0 to 15 whatever the size, so it can lie past the end: the single byte 0x0F
  // gives index 15 with size 1.
  const std::size_t index = size > 0 ? data[0] % 16 : 0;

  const net::FrameResult udp = net::ResolveUdpFrame(bytes, index, size);
  if (udp.ok()) {
    const auto payload = udp.frame.Payload(bytes);
    (void)net::ParseRTChunkPayload(payload);
    (void)net::ParseIdentifyPayload(payload);
    (void)net::ParseSwitchPortPayload(payload);
    (void)net::CheckPairValid(udp.frame.checkIndex, udp.frame.checkValue);
  }

  // Walk the bytes as a TCP stream.
  std::size_t at = 0;
  // The walk ends at the first frame that does not resolve. It relies on End() lying beyond `at`
  // for a good frame; one that consumed nothing would loop here forever.
  while (true) {
    const net::FrameResult r = net::ResolveStreamFrame(bytes, at, size);
    if (!r.ok()) break;
    (void)r.frame.Payload(bytes);
    at = r.frame.End();
  }

  (void)net::ParseRTChunkPayload(bytes);
  (void)net::ParseIdentifyPayload(bytes);
  (void)net::BuildIdentifyPayload(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
