#pragma once
// The send worker's frame writer: one queued SendBuffer becomes the bytes of one frame with a
// fresh check pair, its call payload encoded now when it was queued as a call. Any thread.

#include <cstdint>
#include <vector>

#include "net/share/buffers.h"
#include "net/share/frame.h"

namespace net {

// Writes the frame of `entry` into `stream` (replacing its contents). Returns false, leaving
// `stream` empty, when the payload does not fit the length field.
bool WriteFrame(SendBuffer& entry, std::vector<std::uint8_t>& stream);

}  // namespace net
