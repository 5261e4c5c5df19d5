/*
 * Checks that acknowledgement and operation-batch payloads survive being built and parsed again,
 * and that the parsers refuse other calls. Both travel as ordinary NetConvert calls, so the tests
 * use NetConvert directly to inspect a payload or to forge a wrong one. A refused payload gives an
 * empty result, with the reason in the optional error string.
 */
#include "net/share/call_payload.h"

#include <gtest/gtest.h>

#include "net/share/netconvert.h"

namespace net {
namespace {

TEST(CallPayload, AcknowledgementCarriesIndexCompleteAndCommandInOrder) {
  const Bytes payload = BuildAckPayload({7, false, 15});
  const FuncData call = NetConvert::Deserialize(payload);
  ASSERT_TRUE(call.name);
  // The name is present but empty. The parser relies on this and refuses the same arguments under
  // a name.
  EXPECT_EQ(*call.name, "");
  ASSERT_EQ(call.pars.size(), 3u);
  EXPECT_EQ(call.pars[0].TypeName(), "System.Int32");
  EXPECT_EQ(call.pars[1].TypeName(), "System.Boolean");
  EXPECT_EQ(call.pars[2].TypeName(), "System.Byte");
  const auto ack = ParseAckPayload(payload);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->index, 7);
  EXPECT_FALSE(ack->complete);
  EXPECT_EQ(ack->cmd, 15);
  const auto done = ParseAckPayload(BuildAckPayload({0, true, 13}));
  ASSERT_TRUE(done);
  EXPECT_TRUE(done->complete);
}

TEST(CallPayload, AcknowledgementWithOtherArgumentsIsRejected) {
  std::string error;
  // The three forged calls differ in one way each: an argument is missing, the first two are
  // swapped, or the call has a name.
  EXPECT_FALSE(ParseAckPayload(NetConvert::Serialize({Value(std::int32_t{1}), Value(true)}), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseAckPayload(NetConvert::Serialize({Value(true), Value(std::int32_t{1}), Value(std::uint8_t{13})})));
  EXPECT_FALSE(
      ParseAckPayload(NetConvert::Serialize("Named", {Value(std::int32_t{1}), Value(true), Value(std::uint8_t{13})})));
  const Bytes garbage = {0x0A, 0x7F, 0x01};
  EXPECT_FALSE(ParseAckPayload(garbage, &error));
  EXPECT_FALSE(ParseAckPayload(Bytes{}));
}

TEST(CallPayload, OperationBatchRoundTrips) {
  OperationList batch;
  batch.frame = 42;
  Operation op(3, std::string("hero"));
  op.position = Vector3(1, 2, 3);
  batch.Add(op);
  batch.Add(Operation(4));
  const auto back = ParseOperationSyncPayload(BuildOperationSyncPayload(batch));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->frame, 42);
  ASSERT_EQ(back->operations.size(), 2u);
  EXPECT_EQ(back->operations[0].name, "hero");
  // Equals is used because == on Vector3 tolerates differences as large as 0.1.
  EXPECT_TRUE(back->operations[0].position.Equals(Vector3(1, 2, 3)));
  EXPECT_FALSE(ParseOperationSyncPayload(NetConvert::Serialize({Value(std::int32_t{1})})));
}

}  // namespace
}  // namespace net
