#pragma once
// Frames of the network protocol: building, resolving and the payload shapes that are fixed
// bytes (reliable-transfer chunks, Identify, SwitchPort). Pure functions; any thread.
//
//   offset 0     1            5             6             7
//          +-----+------------+-------------+-------------+----------------------+
//          | cmd | length     | check index | check value | payload (length)     |
//          | u8  | i32 LE     | u8          | CRCCode[ci] | bytes                |
//          +-----+------------+-------------+-------------+----------------------+
//   The length never counts the 7-byte header; an empty payload makes a 7-byte frame.
//   UDP: one frame per datagram, nothing before or after it.  TCP: frames back to back.
//
//   Reliable-transfer chunk payload (commands 13, 15, 17):
//          +--------+---------+----------+-------+----------------+-----------------+
//          | kernel | rtIndex | rtLength | pross | progress block | chunk (rest)    |
//          | u8     | i32 LE  | i32 LE   | i32LE | pross bytes    | <= 50000 bytes  |
//          +--------+---------+----------+-------+----------------+-----------------+
//          0        1         5          9       13               13 + pross

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/share/net_cmd.h"

namespace net {

// Header size; every reader and writer of frames uses it (the client's field `frame`).
inline constexpr std::int32_t kFrameHeaderSize = 7;
// A whole UDP frame, header included, must stay below this.
inline constexpr std::int32_t kUdpFrameLimit = 65507;
// A TCP payload longer than this (5 MiB) is corrupt.
inline constexpr std::int32_t kStackBufferSize = 5 * 1024 * 1024;
// Reliable-transfer chunk sub-header size and largest chunk slice.
inline constexpr std::int32_t kRTHeaderSize = 13;
inline constexpr std::int32_t kRTChunkSize = 50000;

// The 256-byte check table that client and server share.
[[nodiscard]] const std::array<std::uint8_t, 256>& CRCCode();
// True when byte 6 is the table entry that byte 5 names.
[[nodiscard]] bool CheckPairValid(std::uint8_t checkIndex, std::uint8_t checkValue);

// The command a raw-bytes send goes out with: OtherCmd (10) for any command below 5.
[[nodiscard]] constexpr std::uint8_t RawSendCommand(std::uint8_t cmd) {
  return cmd < 5 ? static_cast<std::uint8_t>(NetCmd::OtherCmd) : cmd;
}
// True for the commands whose payload the client decodes as a remote call (1 to 4 and 7).
[[nodiscard]] constexpr bool IsCallCommand(std::uint8_t cmd) {
  return (cmd >= NetCmd::CallRpc && cmd <= NetCmd::AllCmd) || cmd == NetCmd::ThreadRpc;
}

// What the client does with a received frame of a command.
enum class FrameRoute : std::uint8_t {
  Raw = 0,               // 0, 8, 9, 10 and every code above 18: the custom-buffer handler
  Call = 1,              // 1 to 4: decoded and queued for the main thread
  ThreadCall = 2,        // 7: decoded and run on the receiving thread
  HeartbeatRequest = 3,  // 5: answered with an empty RevdHeartbeat frame
  HeartbeatAnswer = 4,   // 6
  ExceededNumber = 5,    // 11
  BlockConnection = 6,   // 12
  ReliableChunk = 7,     // 13, 15
  ReliableAck = 8,       // 14
  SwitchPort = 9,        // 16
  Identify = 10,         // 17
  OperationSync = 11,    // 18
};
[[nodiscard]] FrameRoute ClientRouteOf(std::uint8_t cmd);

// Appends one frame to `out` with the given check index and its table entry. Returns false,
// leaving `out` unchanged, when the payload does not fit a signed 32-bit length.
bool AppendFrame(std::vector<std::uint8_t>& out, std::uint8_t cmd, std::span<const std::uint8_t> payload,
                 std::uint8_t checkIndex);
// A frame with the given check index. Empty when the payload is too long for the length field.
[[nodiscard]] std::vector<std::uint8_t> BuildFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload,
                                                   std::uint8_t checkIndex);
// A fresh check index, uniform in 0..255, from a generator of the calling thread (seeded once
// per thread; reseeding for every frame cost ~100 us).
[[nodiscard]] std::uint8_t FreshCheckIndex();
// A client frame with a fresh check index.
[[nodiscard]] std::vector<std::uint8_t> BuildClientFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload);
// The close frame: QuitGame, empty, check index 0 with the table's entry 0.
[[nodiscard]] std::vector<std::uint8_t> BuildQuitFrame();
// A server frame: 0 in both check bytes.
[[nodiscard]] std::vector<std::uint8_t> BuildServerFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload);

enum class FrameError : std::uint8_t {
  None = 0,
  BadRange,        // index/count outside the buffer
  TooShort,        // fewer than 7 bytes
  NegativeLength,  // the length field is below 0
  LengthMismatch,  // UDP: header + length is not exactly the datagram
  TooLarge,        // TCP: the length is above kStackBufferSize
  Incomplete,      // TCP: the frame's bytes have not all arrived yet
};
[[nodiscard]] std::string_view FrameErrorText(FrameError error);

// One resolved frame; the payload is buffer[payloadIndex .. payloadIndex + length).
struct FrameView {
  std::uint8_t cmd = 0;
  std::int32_t length = 0;
  std::uint8_t checkIndex = 0;
  std::uint8_t checkValue = 0;
  std::size_t payloadIndex = 0;

  [[nodiscard]] std::size_t End() const { return payloadIndex + static_cast<std::size_t>(length); }
  [[nodiscard]] std::span<const std::uint8_t> Payload(std::span<const std::uint8_t> buffer) const {
    return buffer.subspan(payloadIndex, static_cast<std::size_t>(length));
  }
};

struct FrameResult {
  FrameError error = FrameError::None;
  FrameView frame;
  [[nodiscard]] bool ok() const { return error == FrameError::None; }
};

// Resolves the UDP datagram in buffer[index .. count): accepted only when
// index + 7 + length == count exactly. `count` is the number of valid bytes in `buffer`.
[[nodiscard]] FrameResult ResolveUdpFrame(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count);
[[nodiscard]] FrameResult ResolveUdpFrame(std::span<const std::uint8_t> datagram);
// Resolves the next frame of a TCP stream that starts at `index` in buffer[0 .. count).
// Incomplete means wait for more bytes; NegativeLength and TooLarge mean the stream is corrupt.
[[nodiscard]] FrameResult ResolveStreamFrame(std::span<const std::uint8_t> buffer, std::size_t index,
                                             std::size_t count);

// ---- Reliable-transfer chunk payload ----

struct RTChunkHeader {
  std::uint8_t kernel = 0;    // 0 call, 1 raw bytes, 2 call + byte block, 3 as 2 with progress
  std::int32_t rtIndex = 0;   // this chunk's number, from 0
  std::int32_t rtLength = 0;  // length of the whole reassembled data
  std::int32_t pross = 0;     // length of the progress block
};

struct RTChunkView {
  RTChunkHeader header;
  std::span<const std::uint8_t> progress;
  std::span<const std::uint8_t> chunk;
};

// The chunk payload. Empty when the progress block or the chunk is too long for its field.
[[nodiscard]] std::vector<std::uint8_t> BuildRTChunkPayload(std::uint8_t kernel, std::int32_t rtIndex,
                                                            std::int32_t rtLength,
                                                            std::span<const std::uint8_t> progress,
                                                            std::span<const std::uint8_t> chunk);
// Parses a chunk payload; nullopt when it is shorter than 13 bytes, `pross` is negative or runs
// past the payload, or `rtIndex`/`rtLength` is negative.
[[nodiscard]] std::optional<RTChunkView> ParseRTChunkPayload(std::span<const std::uint8_t> payload);

// ---- Identify (17) ----

// Sub-header with `pross` 0 followed by the identifier as UTF-16 little-endian text (invalid
// UTF-8 becomes U+FFFD).
[[nodiscard]] std::vector<std::uint8_t> BuildIdentifyPayload(std::string_view utf8Identifier);
// The identifier read as UTF-16 LE from payload offset 13 to the end, as UTF-8 (unpaired
// surrogates become U+FFFD). nullopt when the payload is shorter than 13 bytes or the text has
// an odd number of bytes.
[[nodiscard]] std::optional<std::string> ParseIdentifyPayload(std::span<const std::uint8_t> payload);

// ---- SwitchPort (16) ----

[[nodiscard]] std::vector<std::uint8_t> BuildSwitchPortPayload(std::int32_t port);
// The port in bytes 0 to 3; nullopt when the payload is shorter or the port is not 1..65535.
[[nodiscard]] std::optional<std::int32_t> ParseSwitchPortPayload(std::span<const std::uint8_t> payload);

// Little-endian helpers; callers check the bounds.
[[nodiscard]] std::int32_t ReadInt32Le(const std::uint8_t* p);
void WriteInt32Le(std::uint8_t* p, std::int32_t value);

}  // namespace net
