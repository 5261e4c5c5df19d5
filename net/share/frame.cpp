/*
 * Turns commands and payloads into framed bytes and checks received bytes back into views without
 * copying them. The frame builders end in AppendFrame, which writes the header, so its layout must
 * stay in step with ReadHeader, which both transports' resolvers use. The resolvers only report
 * the two check bytes; testing them is a separate call to CheckPairValid. Chunk, Identify and
 * SwitchPort payloads are built first and then passed to a frame builder as plain bytes. The only
 * state that changes between calls is the random generator, one per thread.
 */
#include "net/share/frame.h"

#include <cstring>
#include <limits>
#include <random>

#include "net/share/utf16.h"

namespace net {
namespace {

// Chosen once for this protocol; client and server carry this same table.
constexpr std::array<std::uint8_t, 256> kCRCCode = {
    0xA6, 0x3D, 0x5A, 0xAA, 0x9A, 0x8B, 0xE5, 0x2C, 0x7B, 0xF2, 0x6B, 0x73, 0xB9, 0xEC, 0xBF, 0x46, 0xFB, 0x2B, 0xFE,
    0x72, 0xBD, 0x50, 0x82, 0x80, 0xE2, 0x09, 0x99, 0xA0, 0xBE, 0xDE, 0x0E, 0xB4, 0xF0, 0xE6, 0x05, 0xD8, 0x74, 0x1D,
    0x25, 0xA4, 0x7E, 0x00, 0x67, 0x76, 0xA3, 0xEF, 0xB1, 0x8F, 0x4C, 0x04, 0x0F, 0xFD, 0xFC, 0x3B, 0xC7, 0x3E, 0x88,
    0x79, 0xDC, 0xEE, 0x0C, 0xB5, 0xDF, 0x41, 0xB3, 0xEA, 0xD2, 0xC9, 0x20, 0x03, 0x2F, 0x33, 0x1A, 0x8A, 0x1B, 0xE3,
    0x07, 0x71, 0x18, 0x66, 0x64, 0x96, 0xE0, 0x69, 0xD5, 0x19, 0xDB, 0xE8, 0x16, 0x9D, 0x9E, 0x37, 0x15, 0x62, 0x3A,
    0x5B, 0xE1, 0x8D, 0x0A, 0x59, 0xE9, 0x98, 0x7A, 0x8E, 0x7D, 0x86, 0xB7, 0x9B, 0xAE, 0x52, 0xD3, 0x7F, 0xB6, 0x78,
    0x28, 0x6F, 0x48, 0x4F, 0x44, 0x51, 0xF6, 0x38, 0x45, 0xF9, 0x4A, 0x93, 0xA7, 0x36, 0xF7, 0xB2, 0x6E, 0x89, 0x32,
    0xCE, 0x90, 0xA2, 0x43, 0x13, 0x01, 0x3C, 0x65, 0x2D, 0xB8, 0x5E, 0xE4, 0xBC, 0x55, 0x0B, 0x40, 0x31, 0x68, 0x0D,
    0xC3, 0x6A, 0xD0, 0x1F, 0x49, 0xCB, 0x47, 0xCA, 0x5C, 0x30, 0x23, 0xFF, 0xA5, 0xE7, 0x61, 0xC0, 0x94, 0x39, 0xC6,
    0x21, 0x42, 0x06, 0xD4, 0x9C, 0xCF, 0xAD, 0xF8, 0x14, 0x5F, 0x58, 0x7C, 0x60, 0xCC, 0x85, 0xD9, 0xF5, 0x83, 0x92,
    0x97, 0x4E, 0xC1, 0x84, 0x02, 0x87, 0xED, 0xDA, 0xF4, 0xA1, 0xDD, 0xC4, 0x4D, 0x63, 0x35, 0x1C, 0x57, 0x2E, 0x95,
    0xFA, 0x53, 0xAF, 0x70, 0xF1, 0x56, 0x9F, 0x34, 0x6C, 0xAB, 0x3F, 0xCD, 0x29, 0xBB, 0x4B, 0x8C, 0xC8, 0x11, 0x27,
    0x6D, 0x10, 0x22, 0xB0, 0x12, 0xA8, 0x54, 0x77, 0xA9, 0x26, 0xD7, 0x1E, 0x2A, 0x17, 0xD6, 0xC5, 0xD1, 0x08, 0x81,
    0x75, 0xBA, 0x91, 0xF3, 0xEB, 0x5D, 0xAC, 0x24, 0xC2,
};

// Largest value a signed 32-bit length field can hold, kept as size_t so that it compares with
// span sizes without a signed conversion.
constexpr std::size_t kMaxPayload = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace

const std::array<std::uint8_t, 256>& CRCCode() { return kCRCCode; }

// An 8-bit index cannot leave the 256-entry table, so no bounds check is needed. The pair 0, 0
// that BuildServerFrame writes does not pass, because entry 0 is not zero.
bool CheckPairValid(std::uint8_t checkIndex, std::uint8_t checkValue) { return kCRCCode[checkIndex] == checkValue; }

std::int32_t ReadInt32Le(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
  // shift into a sign bit. Bytes 2C 01 00 00 give 0x012C, which is 300, whatever the host's byte
  // order or the alignment of `p`.
  const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                          (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return static_cast<std::int32_t>(v);
}

void WriteInt32Le(std::uint8_t* p, std::int32_t value) {
  // Shifting the unsigned form gives the two's complement bytes for negative values too: -1 is
  // written as FF FF FF FF.
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

bool AppendFrame(std::vector<std::uint8_t>& out, std::uint8_t cmd, std::span<const std::uint8_t> payload,
                 std::uint8_t checkIndex) {
  // Tested before `out` is touched, which keeps it unchanged on failure. Taking the header size
  // off the limit avoids an overflowing sum and keeps header plus payload within a signed 32-bit
  // count.
  if (payload.size() > kMaxPayload - kFrameHeaderSize) return false;
  const std::size_t start = out.size();
  // The resize may move the storage, so `p` is taken only afterwards, and `payload` must not be a
  // view into `out`. A 5-byte payload grows `out` by 12 bytes.
  out.resize(start + kFrameHeaderSize + payload.size());
  std::uint8_t* p = out.data() + start;
  p[0] = cmd;
  WriteInt32Le(p + 1, static_cast<std::int32_t>(payload.size()));
  p[5] = checkIndex;
  p[6] = kCRCCode[checkIndex];
  // An empty span may hold a null pointer, which memcpy does not accept even for zero bytes.
  if (!payload.empty()) std::memcpy(p + kFrameHeaderSize, payload.data(), payload.size());
  return true;
}

std::vector<std::uint8_t> BuildFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload, std::uint8_t checkIndex) {
  std::vector<std::uint8_t> out;
  // An empty result can only mean failure, since a frame with no payload still has 7 bytes.
  if (!AppendFrame(out, cmd, payload, checkIndex)) return {};
  return out;
}

std::uint8_t FreshCheckIndex() {
  // Each thread owns its engine, so no lock is needed. The distribution works on int because the
  // standard library does not define it for 8-bit types.
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(generator));
}

std::vector<std::uint8_t> BuildClientFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
  return BuildFrame(cmd, payload, FreshCheckIndex());
}

std::vector<std::uint8_t> BuildServerFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> out = BuildFrame(cmd, payload, 0);
  // BuildFrame has put table entry 0 in byte 6, so it is overwritten here. The test skips the
  // empty vector of a failed build, which has no byte 6.
  if (!out.empty()) out[6] = 0;
  return out;
}

std::vector<std::uint8_t> BuildQuitFrame() { return BuildFrame(NetCmd::QuitGame, {}, 0); }

FrameRoute ClientRouteOf(std::uint8_t cmd) {
  // A command without a case of its own ends in Raw, so a new command needs an entry here before
  // the client treats it as anything else.
  switch (cmd) {
    case NetCmd::CallRpc:
    case NetCmd::LocalCmd:
    case NetCmd::SceneCmd:
    case NetCmd::AllCmd: return FrameRoute::Call;
    case NetCmd::ThreadRpc: return FrameRoute::ThreadCall;
    case NetCmd::SendHeartbeat: return FrameRoute::HeartbeatRequest;
    case NetCmd::RevdHeartbeat: return FrameRoute::HeartbeatAnswer;
    case NetCmd::ExceededNumber: return FrameRoute::ExceededNumber;
    case NetCmd::BlockConnection: return FrameRoute::BlockConnection;
    case NetCmd::ReliableTransport:
    case NetCmd::EntityReliableTransport: return FrameRoute::ReliableChunk;
    case NetCmd::ReliableCallback: return FrameRoute::ReliableAck;
    case NetCmd::SwitchPort: return FrameRoute::SwitchPort;
    case NetCmd::Identify: return FrameRoute::Identify;
    case NetCmd::OperationSync: return FrameRoute::OperationSync;
    default: return FrameRoute::Raw;
  }
}

std::string_view FrameErrorText(FrameError error) {
  switch (error) {
    case FrameError::None: return "ok";
    case FrameError::BadRange: return "range outside the buffer";
    case FrameError::TooShort: return "shorter than the 7-byte header";
    case FrameError::NegativeLength: return "negative payload length";
    case FrameError::LengthMismatch: return "payload length does not match the datagram";
    case FrameError::TooLarge: return "payload longer than the stream buffer";
    case FrameError::Incomplete: return "frame not complete yet";
  }
  // Reached only by a value that matches none of the enumerators, such as one cast from a number.
  return "unknown frame error";
}

namespace {

// Reads the header at `index`; the caller has checked that 7 bytes are there.
FrameView ReadHeader(std::span<const std::uint8_t> buffer, std::size_t index) {
  FrameView f;
  f.cmd = buffer[index];
  // Copied as received, so it may be negative; both resolvers test the sign before they convert it
  // to size_t.
  f.length = ReadInt32Le(buffer.data() + index + 1);
  f.checkIndex = buffer[index + 5];
  f.checkValue = buffer[index + 6];
  f.payloadIndex = index + kFrameHeaderSize;
  return f;
}

}  // namespace

FrameResult ResolveUdpFrame(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count) {
  // Must come first: with `index` above `count`, the unsigned subtraction below would wrap to a
  // huge number and pass the size test.
  if (count > buffer.size() || index > count) return {FrameError::BadRange, {}};
  if (count - index < static_cast<std::size_t>(kFrameHeaderSize)) return {FrameError::TooShort, {}};
  const FrameView f = ReadHeader(buffer, index);
  // The view is returned with the error for its header fields, but its Payload and End must not be
  // used, as a negative length would turn into a huge size.
  if (f.length < 0) return {FrameError::NegativeLength, f};
  // With index 0 and count 12, the payload starts at 7 and 5 bytes remain, so only a length of 5
  // is accepted. The subtraction cannot wrap, because the header is known to fit.
  if (count - f.payloadIndex != static_cast<std::size_t>(f.length)) return {FrameError::LengthMismatch, f};
  return {FrameError::None, f};
}

FrameResult ResolveUdpFrame(std::span<const std::uint8_t> datagram) {
  return ResolveUdpFrame(datagram, 0, datagram.size());
}

FrameResult ResolveStreamFrame(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count) {
  if (count > buffer.size() || index > count) return {FrameError::BadRange, {}};
  // Also the result when `index` equals `count`, so a loop over back-to-back frames stops here
  // once the data is used up.
  if (count - index < static_cast<std::size_t>(kFrameHeaderSize)) return {FrameError::Incomplete, {}};
  const FrameView f = ReadHeader(buffer, index);
  if (f.length < 0) return {FrameError::NegativeLength, f};
  // Tested before completeness, so a corrupt length is reported at once and the caller does not
  // wait for bytes that may never come.
  if (f.length > kStackBufferSize) return {FrameError::TooLarge, f};
  // Bytes beyond the frame are allowed, as they belong to the next one. With index 0, count 20 and
  // length 5, the frame ends at 12, where the next call should start.
  if (count - f.payloadIndex < static_cast<std::size_t>(f.length)) return {FrameError::Incomplete, f};
  return {FrameError::None, f};
}

std::vector<std::uint8_t> BuildRTChunkPayload(std::uint8_t kernel, std::int32_t rtIndex, std::int32_t rtLength,
                                              std::span<const std::uint8_t> progress,
                                              std::span<const std::uint8_t> chunk) {
  if (progress.size() > kMaxPayload || chunk.size() > kMaxPayload - kRTHeaderSize - progress.size()) return {};
  std::vector<std::uint8_t> out(kRTHeaderSize + progress.size() + chunk.size());
  out[0] = kernel;
  WriteInt32Le(out.data() + 1, rtIndex);
  WriteInt32Le(out.data() + 5, rtLength);
  // Only the progress block has a stored length; the chunk is whatever follows it. With 4 progress
  // bytes and 10 chunk bytes, the payload is 27 bytes and the chunk starts at 17.
  WriteInt32Le(out.data() + 9, static_cast<std::int32_t>(progress.size()));
  if (!progress.empty()) std::memcpy(out.data() + kRTHeaderSize, progress.data(), progress.size());
  if (!chunk.empty()) std::memcpy(out.data() + kRTHeaderSize + progress.size(), chunk.data(), chunk.size());
  return out;
}

std::optional<RTChunkView> ParseRTChunkPayload(std::span<const std::uint8_t> payload) {
  if (payload.size() < static_cast<std::size_t>(kRTHeaderSize)) return std::nullopt;
  RTChunkView v;
  v.header.kernel = payload[0];
  v.header.rtIndex = ReadInt32Le(payload.data() + 1);
  v.header.rtLength = ReadInt32Le(payload.data() + 5);
  v.header.pross = ReadInt32Le(payload.data() + 9);
  // Refused before `pross` is converted to size_t, where a negative value would become a huge one.
  if (v.header.rtIndex < 0 || v.header.rtLength < 0 || v.header.pross < 0) return std::nullopt;
  const std::size_t rest = payload.size() - kRTHeaderSize;
  const auto pross = static_cast<std::size_t>(v.header.pross);
  // Equality is allowed and leaves the chunk empty. A 27-byte payload has 14 bytes after the
  // sub-header, so `pross` may be 0 to 14.
  if (pross > rest) return std::nullopt;
  // Both spans point into `payload`, so the view is valid only as long as those bytes are.
  v.progress = payload.subspan(kRTHeaderSize, pross);
  v.chunk = payload.subspan(kRTHeaderSize + pross);
  return v;
}

std::vector<std::uint8_t> BuildIdentifyPayload(std::string_view utf8Identifier) {
  std::vector<std::uint8_t> text;
  (void)Utf8ToUtf16Le(utf8Identifier, text, InvalidText::Replace);  // cannot fail when replacing
  // The total length counts UTF-16 bytes, not characters: "AB" gives 4, and a payload of 17 bytes.
  return BuildRTChunkPayload(0, 0, static_cast<std::int32_t>(text.size()), {}, text);
}

std::optional<std::string> ParseIdentifyPayload(std::span<const std::uint8_t> payload) {
  if (payload.size() < static_cast<std::size_t>(kRTHeaderSize)) return std::nullopt;
  std::string text;
  // The text starts after the sub-header, whose fields are not read.
  if (Utf16LeToUtf8(payload.subspan(kRTHeaderSize), text, InvalidText::Replace) != Utf16Error::None)
    return std::nullopt;
  return text;
}

std::vector<std::uint8_t> BuildSwitchPortPayload(std::int32_t port) {
  std::vector<std::uint8_t> out(4);
  // The port is written without a range check, so 0 or 70000 builds a payload that
  // ParseSwitchPortPayload refuses.
  WriteInt32Le(out.data(), port);
  return out;
}

std::optional<std::int32_t> ParseSwitchPortPayload(std::span<const std::uint8_t> payload) {
  // Longer payloads are accepted and the bytes after the fourth ignored.
  if (payload.size() < 4) return std::nullopt;
  const std::int32_t port = ReadInt32Le(payload.data());
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace net
