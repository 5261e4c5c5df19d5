// Reliable transfer through the client's workers against a loopback peer that plays the
// receiving and the sending side of the chunk protocol.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "net/share/rpc.h"
#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

// The peer's receiving side: stores the expected chunk, acknowledges like the server.
class PeerReassembly {
 public:
  // Stores a chunk only when it is the expected one, but answers every readable chunk with the
  // index it wants next. A sender that missed an acknowledgement thus gets it again when it
  // resends.
  void OnFrame(UdpPeer& peer, const PeerFrame& f) {
    if (f.cmd != RTCmd::PublicRT) return;
    const auto chunk = ParseRTChunkPayload(f.payload);
    if (!chunk) return;
    bool complete = false;
    std::int32_t ack = 0;
    {
      std::lock_guard lock(mutex_);
      if (chunk->header.rtIndex == expected_) {
        data_.insert(data_.end(), chunk->chunk.begin(), chunk->chunk.end());
        complete = data_.size() >= static_cast<std::size_t>(chunk->header.rtLength);
        // The index stays on the last chunk when the data is complete, so the final
        // acknowledgement repeats it: three chunks are answered with 1, 2 and 2.
        if (!complete) ++expected_;
      }
      ack = expected_;
      // Once set it stays set, whatever late frames bring.
      done_ = done_ || complete;
    }
    // Works on the copies taken under the lock, so the mutex is not held while sending.
    peer.SendCall(NetCmd::ReliableCallback, "", {Value(ack), Value(complete), Value(std::uint8_t{RTCmd::PublicRT})});
  }
  [[nodiscard]] bool Done() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  [[nodiscard]] Bytes Data() const {
    std::lock_guard lock(mutex_);
    return data_;
  }

 private:
  mutable std::mutex mutex_;
  std::int32_t expected_ = 0;
  Bytes data_;
  bool done_ = false;
};

using ReliableTransfer = UdpClientTest;

TEST_F(ReliableTransfer, OneMebibyteArrivesWholeWithALostChunkResent) {
  // A short resend time keeps the wait for the lost chunk short.
  client->SetResendTime(std::chrono::milliseconds(20));
  // Shared with the peer's thread, which may still see resent chunks after the test body.
  auto reassembly = std::make_shared<PeerReassembly>();
  auto chunk3Seen = std::make_shared<std::atomic<int>>(0);
  peer.SetDrop([chunk3Seen](const PeerFrame& f) {
    if (f.cmd != RTCmd::PublicRT) return false;
    const auto c = ParseRTChunkPayload(f.payload);
    // fetch_add returns the old value, so only the first chunk 3 sees 0 and is dropped; later ones
    // pass. The index is compared first, so other chunks are not counted.
    return c && c->header.rtIndex == 3 && chunk3Seen->fetch_add(1) == 0;
  });
  peer.SetOnFrame([this, reassembly](const PeerFrame& f) { reassembly->OnFrame(peer, f); });
  ASSERT_TRUE(ConnectToPeer());

  // 1048576 bytes make 21 chunks: 20 full ones of 50000 and a last one of 48576.
  Bytes data(1 << 20);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
  // Shared with the progress callback, which may still be held by the client when the test body
  // ends. The start value of -1 means that no completion has been reported yet.
  auto complete = std::make_shared<std::atomic<float>>(-1.0f);
  client->SendRT(
      RTCmd::PublicRT,
      [complete](float p, RTState s) {
        if (s == RTState::Complete) complete->store(p);
      },
      data);

  // The bound is generous because the chunks go one at a time, each waiting for its
  // acknowledgement.
  ASSERT_TRUE(WaitUntil([&] { return reassembly->Done(); }, std::chrono::seconds(10)));
  const Bytes got = reassembly->Data();
  ASSERT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data);
  EXPECT_GE(chunk3Seen->load(), 2) << "chunk 3 was lost once and sent again";
  // Waited for separately: the peer has all the data before its last acknowledgement has travelled
  // back to the client.
  ASSERT_TRUE(WaitUntil([&] { return complete->load() >= 0; }));
  EXPECT_EQ(complete->load(), 100.0f);
}

// Receives the finished call and keeps its text and block together, so one comparison covers both
// parameters.
struct Saved {
  static void NetRpcs(RpcTable<Saved>& t) { NET_RPC(t, Saved, OnSaved); }
  void OnSaved(std::string name, Bytes block) {
    std::lock_guard lock(mutex);
    got.emplace_back(name, block);
  }
  std::mutex mutex;
  std::vector<std::pair<std::string, Bytes>> got;
};

TEST_F(ReliableTransfer, IncomingTransferIsAcknowledgedAndItsCallQueued) {
  auto saved = std::make_shared<Saved>();
  client->AddRpcHandle(saved);
  ASSERT_TRUE(ConnectToPeer());
  // The chunks of a kernel-0 call, sent by the peer one after the other.
  const Bytes data = NetConvert::Serialize("OnSaved", {Value("slot"), Value(Bytes(70000, 4))});
  // Rounds up to whole chunks. The 70000-byte block alone exceeds one chunk of 50000, so there are
  // at least two, and both the intermediate and the final acknowledgement occur.
  const auto chunks = static_cast<std::int32_t>((data.size() + kRTChunkSize - 1) / kRTChunkSize);
  ASSERT_GE(chunks, 2);
  for (std::int32_t i = 0; i < chunks; ++i) {
    const std::size_t from = static_cast<std::size_t>(i) * kRTChunkSize;
    const std::size_t to = std::min(data.size(), from + kRTChunkSize);
    peer.SendFrame(RTCmd::PublicRT, BuildRTChunkPayload(0, i, static_cast<std::int32_t>(data.size()), {},
                                                        std::span(data).subspan(from, to - from)));
    // The next chunk goes out only after the previous one was answered, as the receiver takes
    // chunks in order only. The count must match exactly, so a chunk that was answered twice would
    // fail here.
    ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::ReliableCallback) == static_cast<std::size_t>(i + 1); }));
  }
  const auto acks = peer.FramesOf(NetCmd::ReliableCallback);
  EXPECT_EQ(NetConvert::Deserialize(acks[0].payload).pars,
            (Pars{Value(std::int32_t{1}), Value(false), Value(std::uint8_t{13})}));
  // The last chunk is answered with its own index and the flag set; for two chunks the answers are
  // 1 with false, then 1 with true.
  EXPECT_EQ(NetConvert::Deserialize(acks.back().payload).pars,
            (Pars{Value(chunks - 1), Value(true), Value(std::uint8_t{13})}));
  ASSERT_TRUE(WaitUntil([&] {
    client->Pump();
    // Locked after Pump and not before: Pump runs the handler on this thread, and the handler
    // takes the same non-recursive mutex.
    std::lock_guard lock(saved->mutex);
    return saved->got.size() == 1;
  }));
  EXPECT_EQ(saved->got[0], (std::pair<std::string, Bytes>{"slot", Bytes(70000, 4)}));
}

}  // namespace
}  // namespace net::test
