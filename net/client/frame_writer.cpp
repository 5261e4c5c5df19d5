/*
 * Encodes a queued call once, clearing kernel so that a repeated write reuses the bytes, then
 * builds the frame in an emptied stream.
 */
#include "net/client/frame_writer.h"

#include "net/share/netconvert.h"

namespace net {

bool WriteFrame(SendBuffer& entry, std::vector<std::uint8_t>& stream) {
  if (entry.kernel) {
    entry.buffer = NetConvert::Serialize(entry.fun, entry.pars);
    entry.kernel = false;
  }
  stream.clear();
  return AppendFrame(stream, entry.cmd, entry.buffer, FreshCheckIndex());
}

}  // namespace net
