// ReliableReceiver: in-order reassembly, acknowledgements and delivery by kernel.
#include <gtest/gtest.h>

#include "net/client/call_with_block.h"
#include "net/client/reliable_receiver.h"
#include "net/share/netconvert.h"

namespace net {
namespace {

// Drives the receiver without a network: Deliver cuts a chunk and passes it straight in, and the
// handlers write into three lists. Everything happens on the test's thread, so results can be
// checked right after each call without waiting.
class ReliableReceiverTest : public ::testing::Test {
 protected:
  ReliableReceiverTest() {
    handlers.acknowledge = [this](std::int32_t i, bool c, std::uint8_t) { acks.emplace_back(i, c); };
    handlers.call = [this](FuncData f) { calls.push_back(std::move(f)); };
    handlers.rawData = [this](const Bytes& d) { raw.push_back(d); };
  }
  // Chunk `index` of `data` as the sender cuts it.
  void Deliver(std::uint8_t kernel, const Bytes& data, std::int32_t index, const Bytes& progress = {}) {
    // For 120000 bytes and index 2 the range runs from 100000 to 120000, a last chunk of 20000
    // bytes. The index must lie within the data, otherwise `from` would pass the end.
    const std::size_t from = static_cast<std::size_t>(index) * kRTChunkSize;
    const std::size_t to = std::min(data.size(), from + kRTChunkSize);
    const Bytes chunk(data.begin() + static_cast<std::ptrdiff_t>(from), data.begin() + static_cast<std::ptrdiff_t>(to));
    // The header carries the length of the whole transfer, not that of the chunk, so the receiver
    // can tell when it has everything.
    RTChunkHeader h{kernel, index, static_cast<std::int32_t>(data.size()), static_cast<std::int32_t>(progress.size())};
    receiver.ReliableTransport(RTCmd::PublicRT, h, progress, chunk, handlers);
  }

  ReliableReceiver receiver;
  ReliableReceiver::Handlers handlers;
  std::vector<std::pair<std::int32_t, bool>> acks;
  std::vector<FuncData> calls;
  std::vector<Bytes> raw;
};

TEST_F(ReliableReceiverTest, RawDataIsReassembledAndAcknowledged) {
  Bytes data(120000);
  // The pattern repeats every 256 bytes, which does not divide the chunk size of 50000, so swapped
  // chunks would not compare equal.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  for (std::int32_t i = 0; i < 3; ++i) Deliver(1, data, i);
  // An acknowledgement names the chunk wanted next: 1 after chunk 0 and 2 after chunk 1. The last
  // one has no successor, so it repeats its own index 2 with the complete flag set.
  EXPECT_EQ(acks, (std::vector<std::pair<std::int32_t, bool>>{{1, false}, {2, false}, {2, true}}));
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw.front(), data);
  EXPECT_FALSE(receiver.Active());
}

TEST_F(ReliableReceiverTest, ChunkOutOfOrderIsNotStoredAndTheExpectedOneIsAskedFor) {
  const Bytes data(120000, 3);
  Deliver(1, data, 1);
  // Chunk 1 came first, so the answer asks for chunk 0 and the expected index does not move.
  EXPECT_EQ(acks, (std::vector<std::pair<std::int32_t, bool>>{{0, false}}));
  EXPECT_EQ(receiver.ExpectedIndex(), 0);
  Deliver(1, data, 0);
  Deliver(1, data, 0);  // a resent chunk already held
  // The repeated chunk 0 is answered with the same request for chunk 1, which also makes up for an
  // acknowledgement that got lost.
  EXPECT_EQ(acks.back(), (std::pair<std::int32_t, bool>{1, false}));
  EXPECT_EQ(receiver.ExpectedIndex(), 1);
}

TEST_F(ReliableReceiverTest, CallTransferIsDeliveredAsItsCall) {
  const Bytes data = NetConvert::Serialize("Saved", {Value(std::int32_t{5})});
  // With kernel 0 the assembled bytes are themselves a serialized call, so they end up in `calls`
  // and not in `raw`. This one fits into a single chunk.
  Deliver(0, data, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, std::string("Saved"));
  EXPECT_EQ(calls[0].pars, (std::vector<Value>{Value(std::int32_t{5})}));
}

TEST_F(ReliableReceiverTest, ProgressTransferReportsEachChunkThenTheCallWithItsBlock) {
  // The block is kept below 120000 bytes so that the encoded call added to it still leaves the
  // transfer at three chunks.
  const Bytes block(120000 - 100, 9);
  Bytes encoded = NetConvert::Serialize("Upload", {Value("save")});
  Bytes data = BuildCallWithBlock(encoded, Bytes(block.begin(), block.end()));
  const Bytes progress = NetConvert::Serialize("OnProgress", {Value("item")});
  // Rounds up: 120000 bytes give (120000 + 49999) / 50000 = 3.
  const auto chunks = static_cast<std::int32_t>((data.size() + kRTChunkSize - 1) / kRTChunkSize);
  ASSERT_EQ(chunks, 3);
  for (std::int32_t i = 0; i < chunks; ++i) Deliver(3, data, i, progress);
  ASSERT_EQ(calls.size(), 4u);
  const auto total = static_cast<double>(data.size());
  // Progress counts the bytes held before the chunk that was just delivered, cut down to a whole
  // percent. With a total of exactly 120000 this would be 0, 41 and 83, so 100 is not reported
  // this way.
  const std::vector<std::int32_t> expected = {0, static_cast<std::int32_t>(50000 / total * 100),
                                              static_cast<std::int32_t>(100000 / total * 100)};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].name, std::string("OnProgress"));
    // The percentage is appended behind the parameters the progress call already had.
    EXPECT_EQ(calls[i].pars, (std::vector<Value>{Value("item"), Value(expected[i])}));
  }
  EXPECT_EQ(calls[3].name, std::string("Upload"));
  // The block arrives in the same way, as an extra last parameter of the call.
  EXPECT_EQ(calls[3].pars, (std::vector<Value>{Value("save"), Value(block)}));
}

TEST(CallWithBlock, LengthsOutsideTheDataAreRefused) {
  const Bytes good = BuildCallWithBlock(NetConvert::Serialize("F", {}), Bytes{1, 2});
  // The cuts cover no data at all, two very short prefixes and data that lacks only its last byte.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{7}, good.size() - 1}) {
    const Bytes bad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    // The handler passed is empty, so the lengths have to be refused before anything is delivered.
    EXPECT_THROW(ResolvingRT(bad, {}), SerializeError) << cut;
  }
  Bytes call;
  ResolvingRT(good, [&](FuncData f, Bytes b) {
    EXPECT_EQ(f.name, std::string("F"));
    call = b;
  });
  EXPECT_EQ(call, (Bytes{1, 2}));
}

}  // namespace
}  // namespace net
