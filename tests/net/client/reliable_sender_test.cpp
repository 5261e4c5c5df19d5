// ReliableSender: chunking, stop-and-wait sending, acknowledgements and the give-up rule,
// driven with a scripted clock.
#include <gtest/gtest.h>

#include "net/client/reliable_sender.h"
#include "net/share/frame.h"

namespace net {
namespace {

using namespace std::chrono_literals;

// Runs the sender on the test's thread with `now` as its only clock, so time passes only where a
// test adds to it. Frames, errors and progress reports are collected instead of being sent. A
// transfer has to be queued and go through ChunkPass before a Pass can send from it.
class ReliableSenderTest : public ::testing::Test {
 protected:
  void Pass() {
    sender.SendPass(
        now, [this](const Bytes& f) { frames.push_back(f); }, [this](const std::string& e) { errors.push_back(e); });
  }
  RTChunkView Chunk(std::size_t i) {
    const FrameResult r = ResolveUdpFrame(frames.at(i));
    EXPECT_TRUE(r.ok());
    // The payload copy is kept in the fixture so that it outlives the returned view.
    payloads.push_back(Bytes(r.frame.Payload(frames.at(i)).begin(), r.frame.Payload(frames.at(i)).end()));
    return *ParseRTChunkPayload(payloads.back());
  }
  void QueueRaw(std::size_t size) {
    sender.Queue(SendRTBuffer(
        RTCmd::PublicRT, [this](float p, RTState s) { progress.emplace_back(p, s); }, Bytes(size, 1)));
    // Prepares the queued transfer for sending; no frame leaves until Pass is called.
    sender.ChunkPass();
  }

  ReliableSender sender;
  ReliableSender::Clock::time_point now = ReliableSender::Clock::now();
  std::vector<Bytes> frames;
  std::vector<Bytes> payloads;
  std::vector<std::string> errors;
  std::vector<std::pair<float, RTState>> progress;
};

TEST_F(ReliableSenderTest, DataGoesOutInChunksOfFiftyThousandBytes) {
  QueueRaw(120000);
  Pass();
  // An acknowledgement of 1 asks for chunk 1, which confirms chunk 0. Each Pass then sends exactly
  // one further chunk.
  sender.OnAcknowledge(1, false);
  Pass();
  sender.OnAcknowledge(2, false);
  Pass();
  // The final acknowledgement repeats the last index, 2, and only the flag ends the transfer. The
  // Pass after it must not add a fourth frame.
  sender.OnAcknowledge(2, true);
  Pass();
  ASSERT_EQ(frames.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const RTChunkView c = Chunk(i);
    EXPECT_EQ(frames[i][0], RTCmd::PublicRT);
    EXPECT_EQ(c.header.kernel, 1);
    EXPECT_EQ(c.header.rtIndex, static_cast<std::int32_t>(i));
    EXPECT_EQ(c.header.rtLength, 120000);
    // 120000 bytes split into 50000, 50000 and 20000.
    EXPECT_EQ(c.chunk.size(), i < 2 ? 50000u : 20000u);
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), (std::pair<float, RTState>{100.0f, RTState::Complete}));
  EXPECT_EQ(sender.ActiveCount(), 0u);
}

TEST_F(ReliableSenderTest, ForwardAcknowledgementReleasesTheNextChunkAtOnce) {
  QueueRaw(120000);
  Pass();
  // Neither time nor an acknowledgement has come in between, so this second pass has nothing to
  // send.
  Pass();
  EXPECT_EQ(frames.size(), 1u) << "stop and wait";
  sender.OnAcknowledge(1, false);
  Pass();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Chunk(1).header.rtIndex, 1);
}

TEST_F(ReliableSenderTest, RepeatedAcknowledgementResendsAfterTheResendTime) {
  QueueRaw(120000);
  Pass();
  // Asks for chunk 0 again, which does not confirm anything. The chunk is not repeated at once but
  // only when its resend time is over: not after 50 ms, but after 50 + 51 = 101 ms.
  sender.OnAcknowledge(0, false);
  now += 50ms;
  Pass();
  EXPECT_EQ(frames.size(), 1u);
  now += 51ms;
  Pass();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Chunk(1).header.rtIndex, 0);
}

TEST_F(ReliableSenderTest, UnansweredTransferIsDroppedAfter601SendsWithThoseBehindIt) {
  QueueRaw(10);
  QueueRaw(10);
  for (int i = 0; i < 700; ++i) {
    Pass();
    // A step of 101 ms is past the resend time, so every pass may send again until the transfer is
    // given up.
    now += 101ms;
  }
  // All 601 frames belong to the first transfer. The second one is dropped along with it without
  // having sent anything, otherwise the 700 passes would have produced more frames.
  EXPECT_EQ(frames.size(), 601u);
  EXPECT_EQ(sender.ActiveCount(), 0u);
}

TEST_F(ReliableSenderTest, EmptyDataSendsNothing) {
  QueueRaw(0);
  Pass();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(sender.ActiveCount(), 0u);
}

TEST_F(ReliableSenderTest, OversizedProgressBlockIsLoggedAndNotSent) {
  SendRTBuffer t(RTCmd::PublicRT, {}, Bytes(100, 1));
  // The progress block goes into every chunk frame. At the size of the whole frame limit it leaves
  // no room for header or data, so no chunk of this transfer could ever be sent.
  t.progressData = Bytes(kUdpFrameLimit, 2);
  sender.Queue(std::move(t));
  sender.ChunkPass();
  Pass();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(errors, std::vector<std::string>{"SendRT数据包太大!"});
}

TEST_F(ReliableSenderTest, AcknowledgementOutsideTheChunksIsIgnored) {
  QueueRaw(120000);
  Pass();
  // The three chunks have the indexes 0 to 2. Neither 7 nor -1 may move the transfer, release a
  // chunk or report progress.
  sender.OnAcknowledge(7, false);
  sender.OnAcknowledge(-1, false);
  Pass();
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace net
