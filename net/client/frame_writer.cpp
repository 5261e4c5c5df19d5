#include "net/client/frame_writer.h"

#include <random>

#include "net/share/netconvert.h"

namespace net {

std::uint8_t FreshCheckIndex() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(generator));
}

bool WriteFrame(SendBuffer& entry, std::vector<std::uint8_t>& stream) {
  if (entry.kernel) {
    entry.buffer = NetConvert::Serialize(entry.fun, entry.pars);
    entry.kernel = false;
  }
  stream.clear();
  return AppendFrame(stream, entry.cmd, entry.buffer, FreshCheckIndex());
}

}  // namespace net
