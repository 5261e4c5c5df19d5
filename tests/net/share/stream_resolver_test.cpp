// StreamResolver: frames of a TCP stream, back to back and split across reads.
#include <gtest/gtest.h>

#include "net/share/stream_resolver.h"
#include "net/share/frame.h"

namespace net {
namespace {

// One handler call, copied out. The defaulted equality compares command and payload, so a test can
// check the whole delivery list, order included, in one expectation.
struct Delivered {
  std::uint8_t cmd;
  Bytes payload;
  friend bool operator==(const Delivered&, const Delivered&) = default;
};

class StreamResolverTest : public ::testing::Test {
 protected:
  // Hands one vector to the resolver as one socket read. The handler gets a span plus offset and
  // count, so the payload is cut out as bytes i to i + n and copied, which keeps the expectations
  // independent of the span after the call.
  void Read(const Bytes& bytes) {
    resolver.ResolveBuffer(
        bytes, 0, static_cast<std::int32_t>(bytes.size()),
        [this](std::uint8_t cmd, std::span<const std::uint8_t> b, std::int32_t i, std::int32_t n) {
          delivered.push_back({cmd, Bytes(b.begin() + i, b.begin() + i + n)});
        },
        [this](const std::string& line) { logs.push_back(line); });
  }
  static Bytes Frame(std::uint8_t cmd, const Bytes& payload) { return BuildServerFrame(cmd, payload); }
  static Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
  }

  StreamResolver resolver;
  std::vector<Delivered> delivered;
  std::vector<std::string> logs;
};

TEST_F(StreamResolverTest, TwoFramesInOneReadAreDeliveredInOrder) {
  Bytes read = Frame(1, {1, 2});
  const Bytes second = Frame(10, {3});
  read.insert(read.end(), second.begin(), second.end());
  Read(read);
  EXPECT_EQ(delivered, (std::vector<Delivered>{{1, {1, 2}}, {10, {3}}}));
  EXPECT_EQ(resolver.stack(), 0);
}

TEST_F(StreamResolverTest, FrameSplitOverThreeReadsIsDeliveredOnceAfterTheLast) {
  const Bytes f = Frame(10, {5, 6, 7, 8});
  Read(Slice(f, 0, 3));
  // Two reads are now held for one unfinished frame, so stack() is 2. The third read completes the
  // frame, which sets the count back to 0 and empties the stacked stream.
  Read(Slice(f, 3, 7));
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(resolver.stack(), 2);
  Read(Slice(f, 7, f.size()));
  EXPECT_EQ(delivered, (std::vector<Delivered>{{10, {5, 6, 7, 8}}}));
  EXPECT_EQ(resolver.stack(), 0);
  EXPECT_TRUE(resolver.StackStream().empty());
}

TEST_F(StreamResolverTest, ReadEndingInsideTheNextHeaderIsCompletedByTheNextRead) {
  const Bytes a = Frame(1, {1});
  const Bytes b = Frame(2, {2, 2});
  Bytes first = a;
  // Two bytes hold the command and only the first byte of the four-byte length at offset 1, so the
  // length cannot be read until the next call.
  first.insert(first.end(), b.begin(), b.begin() + 2);
  Read(first);
  EXPECT_EQ(delivered.size(), 1u);
  Read(Slice(b, 2, b.size()));
  EXPECT_EQ(delivered, (std::vector<Delivered>{{1, {1}}, {2, {2, 2}}}));
}

TEST_F(StreamResolverTest, LengthOutsideTheLimitDropsTheRestOfTheRead) {
  // One value on each side of the accepted range. A good frame follows the bad header and must be
  // lost too, because without a usable length its start is unknown.
  for (const std::int32_t length : {-1, kStackBufferSize + 1}) {
    Bytes read = {10, 0, 0, 0, 0, 0, 0};
    WriteInt32Le(read.data() + 1, length);
    const Bytes after = Frame(1, {1});
    read.insert(read.end(), after.begin(), after.end());
    Read(read);
    EXPECT_TRUE(delivered.empty()) << length;
    EXPECT_EQ(resolver.stack(), 0);
  }
  Read(Frame(1, {9}));
  EXPECT_EQ(delivered, (std::vector<Delivered>{{1, {9}}})) << "the next read starts afresh";
  // One line per bad read, so two passes of the loop give two lines, the first for -1.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0], "数据帧长度无效(-1), 丢弃本次接收的其余数据!");
}

TEST_F(StreamResolverTest, TooManyReadsInsideOneFrameDropItWithTheLogLine) {
  const Bytes big = Frame(10, Bytes(60, 7));
  // The payload alone is 60 bytes, so 50 single-byte reads cannot finish the frame and the count
  // climbs to 50. The next read carries all the missing bytes, yet the frame is dropped because
  // the limit is reached first.
  for (std::size_t i = 0; i < 50; ++i) Read(Slice(big, i, i + 1));
  EXPECT_EQ(resolver.stack(), 50);
  Read(Slice(big, 50, big.size()));
  ASSERT_FALSE(logs.empty());  // the rest of the lost frame may read as a bad length too
  EXPECT_EQ(logs.front(), "数据有可能错乱，或设置叠包次数过低, 叠包数量达到50次以上...");
  EXPECT_TRUE(delivered.empty());
}

}  // namespace
}  // namespace net
