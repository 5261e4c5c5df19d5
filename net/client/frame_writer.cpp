#include "net/client/frame_writer.h"

#include "net/share/maths/random.h"
#include "net/share/netconvert.h"

namespace net {

bool WriteFrame(SendBuffer& entry, std::vector<std::uint8_t>& stream) {
  if (entry.kernel) {
    entry.buffer = NetConvert::Serialize(entry.fun, entry.pars);
    entry.kernel = false;
  }
  stream.clear();
  const auto checkIndex = static_cast<std::uint8_t>(Random::Range(0, 256));
  return AppendFrame(stream, entry.cmd, entry.buffer, checkIndex);
}

}  // namespace net
