/*
 * Pins the byte layout of frames and of the payloads they carry. A frame is a 7-byte header
 * (command, four-byte little-endian length, check index, check value) followed by the payload.
 * Most tests build a frame, patch or cut single bytes and look at the error that comes back. UDP
 * resolving wants one frame to fill its range exactly, while stream resolving walks from one
 * frame's End to the next and reports Incomplete when bytes are still to come.
 */
#include "net/share/frame.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace net {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Frame, EmptyPayloadIsSevenBytesWithLengthZero) {
  const Bytes f = BuildFrame(NetCmd::SendHeartbeat, {}, 3);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0], NetCmd::SendHeartbeat);
  EXPECT_EQ(ReadInt32Le(f.data() + 1), 0);
  EXPECT_EQ(f[5], 3);
  EXPECT_EQ(f[6], CRCCode()[3]);
  const FrameResult r = ResolveUdpFrame(f);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.frame.length, 0);
  EXPECT_EQ(r.frame.payloadIndex, 7u);
}

TEST(Frame, HeaderIsCommandLittleEndianLengthAndCheckPair) {
  const Bytes payload(300, 0xAB);
  const Bytes f = BuildFrame(NetCmd::CallRpc, payload, 255);
  ASSERT_EQ(f.size(), 307u);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[1], 0x2C);  // 300 = 0x012C
  EXPECT_EQ(f[2], 0x01);
  EXPECT_EQ(f[3], 0);
  EXPECT_EQ(f[4], 0);
  EXPECT_EQ(f[5], 255);
  EXPECT_TRUE(CheckPairValid(f[5], f[6]));
  EXPECT_EQ(Bytes(f.begin() + 7, f.end()), payload);
}

TEST(Frame, RawSendBelowFiveGoesOutAsOtherCmd) {
  // The receiver routes commands 1 to 4 as calls, so raw bytes sent under them would be parsed as
  // one. Everything below 5 is therefore replaced by OtherCmd, which is 10 and is routed as raw.
  for (std::uint8_t cmd = 0; cmd < 5; ++cmd) EXPECT_EQ(RawSendCommand(cmd), NetCmd::OtherCmd);
  for (int cmd = 5; cmd < 256; ++cmd) EXPECT_EQ(RawSendCommand(static_cast<std::uint8_t>(cmd)), cmd);
  const Bytes raw = {9, 8, 7};
  const Bytes f = BuildClientFrame(RawSendCommand(NetCmd::CallRpc), raw);
  const FrameResult r = ResolveUdpFrame(f);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.frame.cmd, 10);
  const auto p = r.frame.Payload(f);
  EXPECT_EQ(Bytes(p.begin(), p.end()), raw);
}

TEST(Frame, ClientFramesCarryAValidCheckPairAndServerFramesZeros) {
  std::set<int> indices;
  // The check index varies from frame to frame. An even draw of 500 from 256 values would give
  // about 220 different ones, so the bound of 100 leaves ample room for chance.
  for (int i = 0; i < 500; ++i) {
    const Bytes f = BuildClientFrame(NetCmd::SendHeartbeat, {});
    ASSERT_TRUE(CheckPairValid(f[5], f[6]));
    indices.insert(f[5]);
  }
  EXPECT_GT(indices.size(), 100u);
  const Bytes s = BuildServerFrame(NetCmd::RevdHeartbeat, Bytes{0});
  ASSERT_EQ(s.size(), 8u);
  EXPECT_EQ(s[5], 0);
  EXPECT_EQ(s[6], 0);
}

TEST(Frame, CheckTableRejectsAWrongValue) {
  const auto& table = CRCCode();
  for (int i = 0; i < 256; ++i) {
    const auto idx = static_cast<std::uint8_t>(i);
    EXPECT_TRUE(CheckPairValid(idx, table[idx]));
    // The cast wraps 255 + 1 to 0, so the altered value differs from the table entry in every
    // case.
    EXPECT_FALSE(CheckPairValid(idx, static_cast<std::uint8_t>(table[idx] + 1)));
  }
}

TEST(Frame, UdpDatagramMustMatchItsAnnouncedLengthExactly) {
  // The frame is 7 + 3 = 10 bytes long, so 11 and 9 bytes are both mismatches. Six bytes cannot
  // even hold the header, which is a separate error.
  Bytes f = BuildFrame(NetCmd::CallRpc, Bytes{1, 2, 3}, 0);
  Bytes longer = f;
  longer.push_back(0);
  EXPECT_EQ(ResolveUdpFrame(longer).error, FrameError::LengthMismatch);
  Bytes shorter(f.begin(), f.end() - 1);
  EXPECT_EQ(ResolveUdpFrame(shorter).error, FrameError::LengthMismatch);
  EXPECT_EQ(ResolveUdpFrame(Bytes(f.begin(), f.begin() + 6)).error, FrameError::TooShort);
  EXPECT_EQ(ResolveUdpFrame(Bytes{}).error, FrameError::TooShort);
  WriteInt32Le(f.data() + 1, -3);
  EXPECT_EQ(ResolveUdpFrame(f).error, FrameError::NegativeLength);
  // Adding the header size to this length would overflow a 32-bit integer. The answer must still
  // be a plain mismatch, not a wrapped sum that passes as a small size.
  WriteInt32Le(f.data() + 1, 0x7FFFFFFF);
  EXPECT_EQ(ResolveUdpFrame(f).error, FrameError::LengthMismatch);
}

TEST(Frame, UdpResolutionHonoursIndexAndCount) {
  Bytes buf = {0xEE, 0xEE};
  AppendFrame(buf, NetCmd::QuitGame, Bytes{5}, 0);
  buf.push_back(0xEE);  // beyond `count`
  // The third argument is an end position, not a length: the buffer has 11 bytes, and the frame
  // runs from 2 up to 10. The payload index that comes back counts from the start of the buffer, 2
  // + 7 = 9.
  const FrameResult r = ResolveUdpFrame(buf, 2, buf.size() - 1);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.frame.cmd, NetCmd::QuitGame);
  EXPECT_EQ(r.frame.payloadIndex, 9u);
  EXPECT_EQ(buf[r.frame.payloadIndex], 5);
  EXPECT_EQ(ResolveUdpFrame(buf, 0, buf.size() + 1).error, FrameError::BadRange);
  // A start beyond the end is refused even though the end itself would fit in the buffer.
  EXPECT_EQ(ResolveUdpFrame(buf, 20, 10).error, FrameError::BadRange);
}

TEST(Frame, StreamResolutionWaitsForBytesAndFlagsCorruptLengths) {
  Bytes stream;
  AppendFrame(stream, NetCmd::CallRpc, Bytes{1, 2}, 0);
  AppendFrame(stream, NetCmd::OperationSync, Bytes{}, 0);
  FrameResult first = ResolveStreamFrame(stream, 0, stream.size());
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.frame.End(), 9u);
  FrameResult second = ResolveStreamFrame(stream, first.frame.End(), stream.size());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.frame.cmd, NetCmd::OperationSync);
  // The first frame needs 9 bytes and 8 are given. In a stream that means waiting for more, not an
  // error in the data.
  EXPECT_EQ(ResolveStreamFrame(stream, 0, 8).error, FrameError::Incomplete);
  EXPECT_EQ(ResolveStreamFrame(stream, 0, 3).error, FrameError::Incomplete);
  Bytes bad = stream;
  // A length over the limit is reported as corrupt at once. Treated as Incomplete, it would leave
  // the reader waiting for bytes that may never come.
  WriteInt32Le(bad.data() + 1, kStackBufferSize + 1);
  EXPECT_EQ(ResolveStreamFrame(bad, 0, bad.size()).error, FrameError::TooLarge);
  WriteInt32Le(bad.data() + 1, -1);
  EXPECT_EQ(ResolveStreamFrame(bad, 0, bad.size()).error, FrameError::NegativeLength);
}

TEST(Frame, CallCommandsAreOneToFourAndSeven) {
  std::set<int> calls;
  for (int c = 0; c < 256; ++c)
    if (IsCallCommand(static_cast<std::uint8_t>(c))) calls.insert(c);
  EXPECT_EQ(calls, (std::set<int>{1, 2, 3, 4, 7}));
}

TEST(Frame, RawCommandsReachTheCustomBufferHandlerOnly) {
  for (int cmd : {0, 8, 9, 10, 19, 100, 255})
    EXPECT_EQ(ClientRouteOf(static_cast<std::uint8_t>(cmd)), FrameRoute::Raw) << cmd;
  for (int cmd = 1; cmd <= 4; ++cmd) EXPECT_EQ(ClientRouteOf(static_cast<std::uint8_t>(cmd)), FrameRoute::Call);
  EXPECT_EQ(ClientRouteOf(NetCmd::ThreadRpc), FrameRoute::ThreadCall);
  EXPECT_EQ(ClientRouteOf(NetCmd::ReliableTransport), FrameRoute::ReliableChunk);
  EXPECT_EQ(ClientRouteOf(NetCmd::EntityReliableTransport), FrameRoute::ReliableChunk);
  EXPECT_EQ(ClientRouteOf(NetCmd::OperationSync), FrameRoute::OperationSync);
}

// Unlike other client frames, whose check index varies, the quit frame is the same in its check
// bytes each time.
TEST(Frame, QuitFrameUsesCheckIndexZero) {
  const Bytes f = BuildQuitFrame();
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0], NetCmd::QuitGame);
  EXPECT_EQ(f[5], 0);
  EXPECT_EQ(f[6], CRCCode()[0]);
}

TEST(RTChunk, RoundTripsHeaderProgressAndChunk) {
  const Bytes progress = {1, 2, 3};
  const Bytes chunk = {9, 9, 9, 9};
  const Bytes p = BuildRTChunkPayload(3, 2, 100004, progress, chunk);
  // The chunk payload has its own 13-byte header: the kernel byte, then three integers at 1, 5 and
  // 9. The last one is the progress length, and whatever follows the progress bytes is the chunk,
  // which has no length field.
  ASSERT_EQ(p.size(), 13u + 3 + 4);
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(ReadInt32Le(p.data() + 1), 2);
  EXPECT_EQ(ReadInt32Le(p.data() + 5), 100004);
  EXPECT_EQ(ReadInt32Le(p.data() + 9), 3);
  const auto v = ParseRTChunkPayload(p);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->header.kernel, 3);
  EXPECT_EQ(Bytes(v->progress.begin(), v->progress.end()), progress);
  EXPECT_EQ(Bytes(v->chunk.begin(), v->chunk.end()), chunk);
}

TEST(RTChunk, RejectsShortPayloadsAndBadProgressLengths) {
  EXPECT_FALSE(ParseRTChunkPayload(Bytes(12, 0)));
  Bytes p = BuildRTChunkPayload(0, 0, 4, {}, Bytes{1, 2, 3, 4});
  // Only four bytes follow the header, so a progress length of 5 would reach outside the payload.
  WriteInt32Le(p.data() + 9, 5);  // past the end
  EXPECT_FALSE(ParseRTChunkPayload(p));
  WriteInt32Le(p.data() + 9, -1);
  EXPECT_FALSE(ParseRTChunkPayload(p));
  WriteInt32Le(p.data() + 9, 4);  // all of the rest, empty chunk
  const auto v = ParseRTChunkPayload(p);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->chunk.empty());
}

TEST(Identify, ReadsUtf16LittleEndianFromOffsetThirteen) {
  const Bytes p = BuildIdentifyPayload("10086");
  ASSERT_EQ(p.size(), 13u + 10);
  EXPECT_EQ(ReadInt32Le(p.data() + 9), 0);  // pross
  EXPECT_EQ(p[13], '1');
  EXPECT_EQ(p[14], 0);
  EXPECT_EQ(ParseIdentifyPayload(p), "10086");
  // Whatever the sub-header says, the text runs from 13 to the end.
  Bytes odd = p;
  WriteInt32Le(odd.data() + 9, 4);
  EXPECT_EQ(ParseIdentifyPayload(odd), "10086");
  // The emoji lies outside the 16-bit range and is stored as a surrogate pair, which must be
  // joined again on reading.
  EXPECT_EQ(ParseIdentifyPayload(BuildIdentifyPayload("玩家😀")), "玩家😀");
  EXPECT_FALSE(ParseIdentifyPayload(Bytes(12, 0)));
  Bytes truncated = p;
  // Without its last byte the text is 9 bytes long, which ends in half a code unit.
  truncated.pop_back();
  EXPECT_FALSE(ParseIdentifyPayload(truncated));
  // A bare 13-byte header is a valid payload with empty text, distinct from the empty result that
  // signals failure.
  EXPECT_EQ(ParseIdentifyPayload(Bytes(13, 0)), "");
}

TEST(Identify, UnpairedSurrogatesBecomeReplacementCharacters) {
  Bytes lone(13, 0);
  // In little-endian order these are the units D800, a high surrogate with no partner, and 0041,
  // the letter A. The surrogate is replaced and the letter after it is kept.
  lone.insert(lone.end(), {0x00, 0xD8, 0x41, 0x00});
  // The literal is split because a hex escape takes in all hex digits that follow, and A is one of
  // them.
  EXPECT_EQ(ParseIdentifyPayload(lone),
            "\xEF\xBF\xBD"
            "A");
  // The other direction behaves alike: a byte that is not valid UTF-8 is sent as U+FFFD, stored as
  // FD FF.
  const Bytes invalid = BuildIdentifyPayload("\xFF");
  EXPECT_EQ(Bytes(invalid.begin() + 13, invalid.end()), (Bytes{0xFD, 0xFF}));
}

TEST(SwitchPort, ReadsTheFirstFourBytesAndRejectsImpossiblePorts) {
  EXPECT_EQ(ParseSwitchPortPayload(BuildSwitchPortPayload(667)), 667);
  Bytes extra = BuildSwitchPortPayload(65535);
  // Bytes after the first four are ignored.
  extra.push_back(1);
  EXPECT_EQ(ParseSwitchPortPayload(extra), 65535);
  EXPECT_FALSE(ParseSwitchPortPayload(Bytes{1, 2, 3}));
  EXPECT_FALSE(ParseSwitchPortPayload(BuildSwitchPortPayload(0)));
  // The range must be checked before narrowing, since 70000 cut to 16 bits would pass as port
  // 4464.
  EXPECT_FALSE(ParseSwitchPortPayload(BuildSwitchPortPayload(70000)));
  EXPECT_FALSE(ParseSwitchPortPayload(BuildSwitchPortPayload(-1)));
}

}  // namespace
}  // namespace net
