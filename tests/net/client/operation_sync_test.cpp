// OperationSync: batches cut by count and by estimated bytes, and the order of a tick; the
// sync worker sending them as OperationSync frames.
#include <gtest/gtest.h>

#include "net/client/operation_sync.h"
#include "net/share/type_registry.h"
#include "tests/net/client/client_fixture.h"

namespace net {
namespace {

// Builds an operation that is recognised by its index and carries `bytes` bytes of payload. The
// size estimate counts 20 on top of the payload, which is why the tests below subtract 20 to reach
// a round number.
Operation Op(std::int32_t index, std::size_t bytes = 0) {
  Operation op(1, Bytes(bytes, 1));
  op.index = index;
  return op;
}

TEST(OperationSyncBatches, ThousandPendingMoveIntoABatchOfTheirOwn) {
  OperationSync sync;
  // The add with index 1000 finds 1000 operations pending and moves them into a batch, then
  // becomes the only pending one itself. A cut therefore happens on the add after the thousandth,
  // not on the thousandth.
  for (std::int32_t i = 0; i < 1001; ++i) sync.AddOperation(Op(i));
  EXPECT_EQ(sync.BatchCount(), 1u);
  EXPECT_EQ(sync.PendingCount(), 1u);
  const auto lists = sync.Tick();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].frame, 1) << "this tick's batch first";
  EXPECT_EQ(lists[0].operations.size(), 1u);
  EXPECT_EQ(lists[0].operations[0].index, 1000);
  EXPECT_EQ(lists[1].frame, 1) << "stamped with the tick it was waiting for";
  EXPECT_EQ(lists[1].operations.size(), 1000u);
  // Both lists left in a single tick, so the frame counter moved by one and not by the number of
  // lists.
  EXPECT_EQ(sync.operationFrame(), 1);
}

TEST(OperationSyncBatches, EstimatedBytesAboveTheLimitCutABatch) {
  OperationSync sync;
  sync.AddOperation(Op(0, 30000 - 20));  // 30000 counted
  sync.AddOperation(Op(1, 19999 - 20));  // 49999: still one batch
  EXPECT_EQ(sync.BatchCount(), 0u);
  sync.AddOperation(Op(2, 0));  // 50019: the two pending ones leave
  EXPECT_EQ(sync.BatchCount(), 1u);
  sync.AddOperation(Op(3, 0));  // until the tick, every add cuts again
  EXPECT_EQ(sync.BatchCount(), 2u);
  // The still pending operation 3 comes first, followed by the cut batches in the order they were
  // made: operations 0 and 1, then operation 2.
  const auto lists = sync.Tick();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[1].operations.size(), 2u);
  EXPECT_EQ(lists[2].operations.size(), 1u);
  sync.AddOperation(Op(4, 0));
  EXPECT_EQ(sync.BatchCount(), 0u) << "the tick reset the estimate";
}

TEST(OperationSyncBatches, OneOversizedOperationMakesNoEmptyBatch) {
  OperationSync sync;
  // The size is above the limit from the first add, but nothing is pending yet that could be moved
  // out, so the operation simply stays pending.
  sync.AddOperation(Op(0, 60000));
  EXPECT_EQ(sync.BatchCount(), 0u);
  EXPECT_EQ(sync.PendingCount(), 1u);
}

using OperationSyncWorker = test::UdpClientTest;

TEST_F(OperationSyncWorker, PendingOperationsGoOutAsOneOperationSyncFrame) {
  client->SetSyncFrequency(10);
  ASSERT_TRUE(ConnectToPeer());
  // Both are handed over in one call; with two separate calls the sync worker could tick in
  // between and send two frames.
  client->AddOperations({Op(1), Op(2)});
  ASSERT_TRUE(test::WaitUntil([&] { return peer.CountOf(NetCmd::OperationSync) == 1; }));
  const FuncData call = NetConvert::Deserialize(peer.FramesOf(NetCmd::OperationSync).front().payload);
  // The batch is recognised by its command, so the call name stays empty and the list is the only
  // parameter.
  EXPECT_EQ(call.name, std::string());
  ASSERT_EQ(call.pars.size(), 1u);
  OperationList list;
  ASSERT_TRUE(FromValue(call.pars[0], list));
  ASSERT_EQ(list.operations.size(), 2u);
  EXPECT_EQ(list.operations[1].index, 2);
  // The worker ticks on its own schedule, so the exact frame number is not fixed; only the lower
  // bound is.
  EXPECT_GE(list.frame, 1);
}

}  // namespace
}  // namespace net
