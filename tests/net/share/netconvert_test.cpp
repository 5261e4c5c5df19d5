/*
 * Pins the wire format of NetConvert calls and checks that payloads survive the way back. A call
 * becomes a run of length-prefixed entries, the name first and then one entry per argument, each
 * pairing an encoded buffer with a type name. The small helpers build such bytes by hand, so
 * expected payloads do not depend on the encoder under test. ArgumentBuffer cuts one argument out
 * of a payload, RoundTrip sends values both ways, and ErrorLog captures log lines for the tests
 * where a failure is reported by logging and not by an exception.
 */
#include "net/share/netconvert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/share/maths/maths.h"
#include "net/share/ndebug.h"
#include "net/share/operation.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

// Spaces are only for readability: they are dropped first and the remaining digits are paired, so
// "0A 1B" gives the bytes 10 and 27. A lone last digit is ignored, because the loop needs two
// digits for each byte.
Bytes Hex(std::string_view hex) {
  Bytes out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes Ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// An outer entry holding `buffer` and `type`, as the encoder writes it.
Bytes Entry(const Bytes& buffer, std::string_view type) {
  // All three lengths are written as a single byte, which is a valid varint only below 128. Keep
  // buffers and type names short here; a longer one would need a multi-byte length. 0x0A marks
  // field 1 and 0x12 field 2, both length-delimited.
  Bytes inner = Cat({{0x0A, static_cast<std::uint8_t>(buffer.size())},
                     buffer,
                     {0x12, static_cast<std::uint8_t>(type.size())},
                     Ascii(type)});
  return Cat({{0x0A, static_cast<std::uint8_t>(inner.size())}, inner});
}

// The `buffer` of argument `i` (after the name entry) of a payload.
Bytes ArgumentBuffer(const Bytes& payload, std::size_t i) {
  // Walk the outer entries by hand: each is 0A len [0A len buffer 12 len type].
  std::size_t at = 0;
  // Entry 0 is the call name, so argument i sits in entry i + 1. The other entries are skipped by
  // jumping len bytes past the start of their content.
  for (std::size_t entry = 0; at < payload.size(); ++entry) {
    EXPECT_EQ(payload[at], 0x0A);
    // The length is a varint, seven bits per byte with the lowest group first, and a set high bit
    // means another byte follows. AC 02 reads as 0x2C + (2 << 7) = 300. Arguments such as lists
    // can exceed 127 bytes, so one byte would not do.
    std::size_t len = 0, shift = 0, p = at + 1;
    while (payload[p] & 0x80) len |= std::size_t(payload[p++] & 0x7F) << shift, shift += 7;
    len |= std::size_t(payload[p++]) << shift;
    if (entry == i + 1) {
      std::size_t blen = 0;
      shift = 0;
      // Steps over the inner 0x0A tag, relying on the buffer being the first field of the entry.
      std::size_t q = p + 1;
      while (payload[q] & 0x80) blen |= std::size_t(payload[q++] & 0x7F) << shift, shift += 7;
      blen |= std::size_t(payload[q++]) << shift;
      return Bytes(payload.begin() + q, payload.begin() + q + blen);
    }
    // p now points at the entry's content, after the length bytes, so adding len lands on the next
    // outer tag.
    at = p + len;
  }
  ADD_FAILURE() << "no argument " << i;
  return {};
}

// Collects error lines of the network log while alive.
class ErrorLog {
 public:
  ErrorLog() {
    // Flushing before subscribing keeps lines queued by earlier code out of this collection, so
    // that exact counts hold.
    EXPECT_TRUE(NDebug::Flush());
    id_ = NDebug::LogErrorHandle().Subscribe([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  // The handler captures this, so it must be removed before mutex_ and lines_ are destroyed.
  // Members are destroyed after the destructor body, which gives that order.
  ~ErrorLog() { NDebug::LogErrorHandle().Unsubscribe(id_); }
  std::vector<std::string> Lines() {
    // Flush comes before the lock on purpose. The handler takes the same mutex, so lines delivered
    // during the flush could not be stored while it was held here.
    EXPECT_TRUE(NDebug::Flush());
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Counts lines that contain the text, not occurrences: a line with two matches still adds one.
  std::size_t Count(std::string_view part) {
    std::size_t n = 0;
    for (const std::string& l : Lines()) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  SubscriptionId id_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// An empty payload is how Serialize reports failure, so it is checked before decoding.
FuncData RoundTrip(const std::vector<Value>& pars) {
  const Bytes payload = NetConvert::Serialize("Call", pars);
  EXPECT_FALSE(payload.empty());
  return NetConvert::Deserialize(payload);
}

// The outer length 0x1B is 27: 2 + 10 bytes for the buffer field and 2 + 13 for "System.String".
// With the outer tag and length that makes 29. The buffer is itself a message, holding the name as
// string field 1 (0A 08 and eight letters).
const Bytes kLoadData = Hex("0A 1B 0A 0A 0A 08 4C 6F 61 64 44 61 74 61 12 0D 53 79 73 74 65 6D 2E 53 74 72 69 6E 67");

TEST(NetConvert, LoadDataIsTheTwentyNineBytes) {
  EXPECT_EQ(NetConvert::Serialize("LoadData", {}), kLoadData);
  bool called = false;
  EXPECT_TRUE(NetConvert::Deserialize(kLoadData, [&](const auto& name, std::vector<Value>& pars) {
    called = true;
    EXPECT_EQ(name, "LoadData");
    EXPECT_TRUE(pars.empty());
  }));
  EXPECT_TRUE(called);
}

// The overload without a name sends an empty string, not an absent one. The buffer 0A 00 is a
// string field of length zero, and that tells it apart from the fully empty buffer in the next
// test.
TEST(NetConvert, EmptyNameIsTwoBytesAndArrivesEmpty) {
  const Bytes payload = NetConvert::Serialize(std::vector<Value>{});
  EXPECT_EQ(payload, Entry(Hex("0A 00"), "System.String"));
  const FuncData data = NetConvert::Deserialize(payload);
  ASSERT_TRUE(data.name.has_value());
  EXPECT_EQ(*data.name, "");
}

TEST(NetConvert, AbsentNameHasEmptyBufferAndArrivesAbsent) {
  const Bytes payload = NetConvert::Serialize(std::nullopt, {Value(7)});
  EXPECT_EQ(payload, Cat({Entry({}, "System.String"), Entry(Hex("08 07"), "System.Int32")}));
  const FuncData data = NetConvert::Deserialize(payload);
  EXPECT_FALSE(data.name.has_value());
  ASSERT_EQ(data.pars.size(), 1u);
  EXPECT_EQ(data.pars[0], Value(7));
}

// A scalar argument is wrapped as field 1 and written even when zero. This differs from members of
// a contract type such as Vector3, where a zero is left out.
TEST(NetConvert, IntegerZeroStillWritesFieldOne) {
  const Bytes payload = NetConvert::Serialize("f", {Value(0), Value(1)});
  EXPECT_EQ(ArgumentBuffer(payload, 0), Hex("08 00"));
  EXPECT_EQ(ArgumentBuffer(payload, 1), Hex("08 01"));
  EXPECT_EQ(payload, Cat({Entry(Hex("0A 01 66"), "System.String"), Entry(Hex("08 00"), "System.Int32"),
                          Entry(Hex("08 01"), "System.Int32")}));
}

// Negative values are sign-extended to 64 bits before encoding, whatever their width. Nine FF
// bytes carry 63 bits and the final 01 carries the last one, so -1 has the same bytes for all
// three types, and only the type name restores the width.
TEST(NetConvert, NegativeNarrowIntegersUseTenByteVarints) {
  const Bytes minusOne = Hex("08 FF FF FF FF FF FF FF FF FF 01");
  const Bytes payload = NetConvert::Serialize("f", {Value(-1), Value(std::int16_t{-1}), Value(std::int8_t{-1})});
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(ArgumentBuffer(payload, i), minusOne) << i;
  const FuncData data = NetConvert::Deserialize(payload);
  EXPECT_EQ(data.pars[0], Value(-1));
  EXPECT_EQ(data.pars[1], Value(std::int16_t{-1}));
  EXPECT_EQ(data.pars[2], Value(std::int8_t{-1}));
}

// Bytes 1, 2, 3 are "AQID" in Base64. With the JSON quotes that is six characters, hence twelve
// bytes in UTF-16LE, and the buffer has no field tag around it.
TEST(NetConvert, ByteArrayTravelsAsUtf16Base64Json) {
  const Bytes payload = NetConvert::Serialize("f", {Value(Bytes{1, 2, 3})});
  EXPECT_EQ(payload, Cat({Entry(Hex("0A 01 66"), "System.String"),
                          Entry(Hex("22 00 41 00 51 00 49 00 44 00 22 00"), "System.Byte[]")}));
  const FuncData data = NetConvert::Deserialize(payload);
  EXPECT_EQ(data.pars.at(0), Value(Bytes{1, 2, 3}));
}

TEST(NetConvert, EveryTableTypeRoundTrips) {
  // The values sit at the limits of each width, where a wrong sign or a narrowing would show. The
  // empty string and the empty byte array must come back as present values, not as absent ones.
  const std::vector<Value> pars = {
      Value(true),
      Value(false),
      Value(std::uint8_t{255}),
      Value(std::int8_t{-128}),
      Value(std::int16_t{-32768}),
      Value(std::uint16_t{65535}),
      Value(INT32_MIN),
      Value(UINT32_MAX),
      Value(INT64_MIN),
      Value(UINT64_MAX),
      Value(-1.25f),
      Value(3.141592653589793),
      Value(u'箭'),
      Value("普通箭矢"),
      Value(""),
      Value(Bytes{}),
      Value(Bytes{0, 255, 7}),
      ToValue(std::vector<std::int32_t>{1, -2, 3}),
      ToValue(std::vector<std::string>{"a", "", "b"}),
      ToValue(List<std::int32_t>{4, 0, -5}),
      ToValue(List<std::string>{"x", "y"}),
      ToValue(std::map<std::string, std::int32_t>{{"a", 1}, {"b", -2}}),
      ToValue(std::map<std::int32_t, float>{{-1, 0.5f}, {2, 0.0f}}),
  };
  const FuncData data = RoundTrip(pars);
  ASSERT_EQ(data.pars.size(), pars.size());
  for (std::size_t i = 0; i < pars.size(); ++i)
    EXPECT_EQ(data.pars[i], pars[i]) << "argument " << i << " " << pars[i].TypeName();
}

// The container alone does not decide the encoding. A List of int32 uses protobuf while a List of
// strings and a std::vector of int32 use JSON, and maps appear on both sides. Sender and receiver
// must agree on this choice, since the entry carries only the type name.
TEST(NetConvert, ChoosesEncodingFromTheType) {
  const std::pair<Value, bool> cases[] = {
      {Value(1), true},
      {Value("s"), true},
      {Value(u'c'), true},
      {ToValue(List<std::int32_t>{1}), true},
      {ToValue(List<Operation>{}), true},
      {ToValue(OperationList()), true},
      {ToValue(Vector3(1, 2, 3)), true},
      {ToValue(std::map<std::int32_t, Vector3>{}), true},
      {ToValue(List<std::string>{"a"}), false},
      {Value(Bytes{1}), false},
      {ToValue(std::vector<std::int32_t>{1}), false},
      {ToValue(std::map<std::string, std::int32_t>{}), false},
  };
  for (const auto& [value, protobuf] : cases)
    EXPECT_EQ(NetConvert::UsesProtobuf(*value.type()), protobuf) << value.TypeName();
}

TEST(NetConvert, ListOfStringsTravelsAsJson) {
  const Bytes payload = NetConvert::Serialize("f", {ToValue(List<std::string>{"a", "b"})});
  // ["a","b"] in UTF-16LE.
  EXPECT_EQ(ArgumentBuffer(payload, 0), Hex("5B 00 22 00 61 00 22 00 2C 00 22 00 62 00 22 00 5D 00"));
  const FuncData data = NetConvert::Deserialize(payload);
  EXPECT_EQ(ValueAs<List<std::string>>(data.pars.at(0)), (List<std::string>{"a", "b"}));
}

// Elements are written unpacked, each with its own 08 tag, and zeros are kept. Dropping a zero
// here would shorten the list.
TEST(NetConvert, ListOfIntegersRepeatsFieldOne) {
  const Bytes payload = NetConvert::Serialize("f", {ToValue(List<std::int32_t>{1, 0, -1})});
  EXPECT_EQ(ArgumentBuffer(payload, 0), Hex("08 01 08 00 08 FF FF FF FF FF FF FF FF FF 01"));
}

// A contract type is written directly as its own fields, with no field 1 wrapper like the one
// around scalars. Tag 0D is field 1 and 1D field 3, both fixed32.
TEST(NetConvert, Vector3IsItsOwnFixed32Fields) {
  const Bytes payload = NetConvert::Serialize("f", {ToValue(Vector3(1, 0, 2))});
  // x (1) = 1.0f, y omitted as zero, z (3) = 2.0f.
  EXPECT_EQ(ArgumentBuffer(payload, 0), Hex("0D 00 00 80 3F 1D 00 00 00 40"));
  EXPECT_EQ(NetConvert::Deserialize(payload).pars.at(0), ToValue(Vector3(1, 0, 2)));
}

// The zero vectors have no fields to write, yet their tags 1A, 4A and 52 still appear with length
// 0. Zero numbers and absent strings or buffers are left out altogether.
TEST(NetConvert, EmptyOperationIsThreeEmptySubMessages) {
  Operation op;
  op.buffer.reset();
  EXPECT_EQ(ArgumentBuffer(NetConvert::Serialize("f", {ToValue(op)}), 0), Hex("1A 00 4A 00 52 00"));
  // A new operation carries its empty (not absent) byte array.
  EXPECT_EQ(ArgumentBuffer(NetConvert::Serialize("f", {ToValue(Operation())}), 0), Hex("0A 00 1A 00 4A 00 52 00"));
}

// Numbers come from the alphabetical order of the member names, so adding or renaming a member can
// shift the ones after it and break the format for peers. In the index field, AC 02 is 0x2C + 2 *
// 128 = 300.
TEST(NetConvert, OperationFieldNumbersFollowNameOrder) {
  Operation op(5, "n");
  op.name1 = "a";
  op.name2 = "b";
  op.index = 300;
  op.health = 1.0f;
  op.buffer = Bytes{9};
  EXPECT_EQ(ArgumentBuffer(NetConvert::Serialize("f", {ToValue(op)}), 0),
            Hex("0A 01 09"        // 1 buffer
                "10 05"           // 2 cmd
                "1A 00"           // 3 direction
                "25 00 00 80 3F"  // 4 health
                "28 AC 02"        // 5 index
                "32 01 6E"        // 6 name
                "3A 01 61"        // 7 name1
                "42 01 62"        // 8 name2
                "4A 00 52 00"));  // 9 position, 10 rotation
}

// Alphabetical order puts w before x and hex between g and r. For Matrix4x4 the number is row * 4
// + column + 1, so m23 gives 2 * 4 + 3 + 1 = 12. Only the listed members are checked.
TEST(NetConvert, ContractFieldNumbersMatchTheLayouts) {
  const std::map<std::string, std::map<std::string, int>> expected = {
      {"Net.Share.Data", {{"buffer", 1}, {"type", 2}}},
      {"Net.Share.OperationList", {{"frame", 1}, {"operations", 2}}},
      {"Net.Vector2", {{"x", 1}, {"y", 2}}},
      {"Net.Vector4", {{"w", 1}, {"x", 2}, {"y", 3}, {"z", 4}}},
      {"Net.Quaternion", {{"w", 1}, {"x", 2}, {"y", 3}, {"z", 4}}},
      {"Net.Color", {{"a", 1}, {"b", 2}, {"g", 3}, {"hex", 4}, {"r", 5}}},
      {"Net.Color32", {{"a", 1}, {"b", 2}, {"g", 3}, {"hex", 4}, {"r", 5}}},
      {"Net.Rect", {{"m_Height", 1}, {"m_Width", 2}, {"m_XMin", 3}, {"m_YMin", 4}}},
      {"Net.Matrix3x3", {{"Data", 1}}},
      {"Net.Matrix4x4", {{"m00", 1}, {"m01", 2}, {"m10", 5}, {"m23", 12}, {"m33", 16}}},
  };
  for (const auto& [typeName, numbers] : expected) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // Fatal assertions, because the lines below dereference the pointers.
    ASSERT_NE(type, nullptr) << typeName;
    EXPECT_EQ(type->kind, TypeKind::Contract) << typeName;
    for (const auto& [member, number] : numbers) {
      const FieldInfo* f = type->FieldByName(member);
      ASSERT_NE(f, nullptr) << typeName << "." << member;
      EXPECT_EQ(f->number, number) << typeName << "." << member;
    }
  }
}

TEST(NetConvert, OperationListRoundTrips) {
  OperationList list(42, {});
  list.Add(Operation(1, "a", Vector3(1, 2, 3), Quaternion(0, 0, 0, 1)));
  Operation full(2, "b", Vector3(0, -1, 0), Vector3(4, 5, 6), Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
  full.index = -7;
  full.health = 99.5f;
  // The buffer holds a complete nested payload, which GetData decodes further down. This shows
  // that its bytes pass through the outer encoding unchanged.
  full.buffer = NetConvert::Serialize("Inner", {Value(3)});
  full.name1 = "";
  list.Add(full);
  list.Add(Operation());
  const FuncData data = RoundTrip({ToValue(list)});
  const OperationList back = ValueAs<OperationList>(data.pars.at(0));
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.operations[1].GetData().name, "Inner");
  // Absent and empty strings must stay distinct: the first operation never set name1, while the
  // second set it to "".
  EXPECT_FALSE(back.operations[0].name1.has_value());
  EXPECT_EQ(back.operations[1].name1, "");
}

// Vector3(0, 0, 0) is the edge case. All its members are zero and so left out, and the resulting
// empty buffer must still decode to a vector, although for a string an empty buffer means absent.
TEST(NetConvert, MathsTypesRoundTrip) {
  Color color(0.25f, 0.5f, 0.75f, 1.0f);
  color.hex = "#4080C0";
  Color32 color32(1, 2, 3, 255);
  Matrix3x3 m3(1, 2, 3, 4, 5, 6, 7, 8, 9);
  Matrix4x4 m4 = Matrix4x4::identity();
  m4.m03 = 10;
  m4.m21 = -3;
  const std::vector<Value> pars = {
      ToValue(Vector2(1.5f, -2)),
      ToValue(Vector3(0, 0, 0)),
      ToValue(Vector4(1, 2, 3, 4)),
      ToValue(Quaternion(0.1f, 0.2f, 0.3f, 0.9f)),
      ToValue(Rect(1, 2, 30, 40)),
      ToValue(color),
      ToValue(color32),
      ToValue(m3),
      ToValue(m4),
  };
  const FuncData data = RoundTrip(pars);
  ASSERT_EQ(data.pars.size(), pars.size());
  for (std::size_t i = 0; i < pars.size(); ++i) EXPECT_EQ(data.pars[i], pars[i]) << pars[i].TypeName();
  EXPECT_EQ(ValueAs<Color>(data.pars[5]).hex, "#4080C0");
  EXPECT_EQ(ValueAs<Matrix3x3>(data.pars[7]), m3);
}

TEST(NetConvert, AbsentArgumentGivesEmptyPayloadAndOneLogLine) {
  ErrorLog log;
  // One bad argument voids the whole call, so no partial payload goes out. The index in the log
  // counts from zero and leaves out the name entry, which makes Value() argument 1.
  EXPECT_TRUE(NetConvert::Serialize("f", {Value(1), Value()}).empty());
  EXPECT_EQ(log.Count("argument 1 is absent"), 1u);
}

TEST(NetConvert, FuncDataArgumentGivesEmptyPayloadAndOneLogLine) {
  // Its argument array has no layout: sending it would silently drop the arguments.
  ErrorLog log;
  const FuncData inner(std::string("inner"), {Value(1)});
  EXPECT_TRUE(NetConvert::Serialize("f", {ToValue(inner)}).empty());
  EXPECT_TRUE(NetConvert::Serialize("f", {ToValue(List<FuncData>{inner})}).empty());
  // The closing quote in the searched text matters. For the List the message must name the element
  // type that cannot be written, not just the list type around it.
  EXPECT_EQ(log.Count("Net.Share.FuncData' cannot be written"), 2u);
}

TEST(NetConvert, DeserializeRefusesBadBounds) {
  // kLoadData has 29 bytes, so {0, 30}, {1, 29} and {29, 1} each end one byte too far. The
  // INT64_MAX pairs cover a range whose index + count would overflow, so the bounds check cannot
  // rely on that sum.
  const std::pair<std::int64_t, std::int64_t> ranges[] = {{0, 0},  {-1, 29}, {0, 30},        {1, 29},
                                                          {29, 1}, {0, -5},  {INT64_MAX, 1}, {1, INT64_MAX}};
  for (const auto& [index, count] : ranges) {
    bool called = false;
    // A bad range is refused by a false result or an empty FuncData, without a throw. Exceptions
    // are for a valid range with malformed content.
    EXPECT_FALSE(
        NetConvert::Deserialize(kLoadData, index, count, [&](const auto&, std::vector<Value>&) { called = true; }))
        << index << "," << count;
    EXPECT_FALSE(called);
    const FuncData data = NetConvert::Deserialize(kLoadData, index, count);
    EXPECT_FALSE(data.name.has_value());
    EXPECT_TRUE(data.pars.empty());
  }
}

TEST(NetConvert, DeserializeReadsASliceOfALargerBuffer) {
  // The FF FF tail would not parse as an entry, so the test also shows that reading stops at index
  // + count.
  const Bytes framed = Cat({Hex("01 02 03"), kLoadData, Hex("FF FF")});
  EXPECT_EQ(NetConvert::Deserialize(framed, 3, 29).name, "LoadData");
}

TEST(NetConvert, MalformedPayloadsThrow) {
  Bytes truncated = kLoadData;
  truncated.pop_back();
  // Each case breaks the framing, the name entry or a protobuf value. A broken JSON argument
  // behaves differently: it only arrives as absent, as a later test shows.
  const Bytes cases[] = {
      truncated,
      Hex("0A"),
      Hex("0A FF FF FF FF 0F"),               // length far past the end
      Hex("08 01"),                           // field 1 is not length-delimited
      Hex("12 00"),                           // no entries at all
      Entry(Hex("08 05"), "System.Int32"),    // the name entry is not a string
      Hex("00 00"),                           // field number 0
      Entry(Hex("0D 00 00"), "Net.Vector3"),  // truncated fixed32
      Entry(Hex("0A 00"), "Net.Vector3"),     // a float member sent as an empty packed run
      Entry(Hex("0A 00"), "System.Int32"),    // the same at the root
      Entry(Hex("08 01"), "System.String"),   // a string as a varint
  };
  // Both entry points must reject the same input: Deserialize by throwing, TryDeserialize by
  // returning false with a non-empty error text.
  for (const Bytes& payload : cases) {
    EXPECT_THROW((void)NetConvert::Deserialize(payload), SerializeError) << ::testing::PrintToString(payload);
    FuncData out;
    std::string error;
    EXPECT_FALSE(NetConvert::TryDeserialize(payload, out, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(NetConvert, UnknownTypeLogsAndArrivesAbsent) {
  ErrorLog log;
  const Bytes payload = Cat({Entry(Hex("0A 01 66"), "System.String"), Entry(Hex("08 01"), "No.Such.Type"),
                             Entry(Hex("08 02"), "System.Int32")});
  const FuncData data = NetConvert::Deserialize(payload);
  // The unreadable argument keeps its place as an absent value, so the arguments after it do not
  // move to a lower index.
  ASSERT_EQ(data.pars.size(), 2u);
  EXPECT_TRUE(data.pars[0].IsAbsent());
  EXPECT_EQ(data.pars[1], Value(2));
  EXPECT_EQ(log.Count("找不到类型:No.Such.Type, 类型太复杂时需要使用 "
                      "NetConvertOld.AddSerializeType(type) 添加类型后再进行系列化!"),
            1u);
}

TEST(NetConvert, UnknownFieldsAreSkipped) {
  // Vector3 with an extra field 7 (varint), inside an entry with an extra field 3.
  const Bytes inner = Cat({Hex("0A 07 0D 00 00 80 3F 38 05 12 0B"), Ascii("Net.Vector3"), Hex("18 01")});
  const Bytes good =
      Cat({Entry(Hex("0A 01 66"), "System.String"), Cat({{0x0A, static_cast<std::uint8_t>(inner.size())}, inner})});
  EXPECT_EQ(NetConvert::Deserialize(good).pars.at(0), ToValue(Vector3(1, 0, 0)));
}

// A record whose `secret` accessor fails on reading and `strict` refuses values on writing.
struct Fragile {
  std::int32_t a = 0;
  std::int32_t secret = 0;
  std::int32_t strict = 0;
};

// Each accessor pair fails on one side only: secret throws when read but can be set, strict can be
// read but throws when set. That lets the test trigger the writing and the reading path
// separately. The static makes registration happen once, on the first call.
const TypeInfo& FragileType() {
  static const TypeInfo& type =
      RecordBuilder<Fragile>("Tests.NetConvert.Fragile", TypeKind::Record)
          .Field("a", &Fragile::a)
          .Property<std::int32_t>(
              "secret", [](const Fragile&) -> std::int32_t { throw std::runtime_error("no"); },
              [](Fragile& f, std::int32_t v) { f.secret = v; })
          .Property<std::int32_t>(
              "strict", [](const Fragile& f) { return f.strict; },
              [](Fragile&, std::int32_t) { throw std::runtime_error("refused"); })
          .Register();
  return type;
}

// Keeps only the low byte of each UTF-16 unit, so it suits ASCII text alone.
std::string Utf16Text(const Bytes& b) {
  std::string s;
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) s.push_back(static_cast<char>(b[i]));
  return s;
}

// Adds a zero high byte to each character, which is correct UTF-16LE for ASCII only.
Bytes Utf16(std::string_view s) {
  Bytes out;
  for (char c : s) out.push_back(static_cast<std::uint8_t>(c)), out.push_back(0);
  return out;
}

// Exclusions are kept per type name and outlive a single call, so the steps depend on their order
// and on a type that no other test converts.
TEST(NetConvert, JsonLearnsFailingMemberAndKeepsLeavingItOut) {
  const TypeInfo& type = FragileType();
  ErrorLog log;
  Fragile f;
  f.a = 5;
  // First conversion: the getter of `secret` fails once, the retry leaves it out.
  const Bytes first = NetConvert::SerializeComplex(type, ToValue(f));
  EXPECT_EQ(Utf16Text(first), R"({"a":5,"strict":0})");
  EXPECT_EQ(NetConvert::Excluded(type.name), std::vector<std::string>{"secret"});
  EXPECT_EQ(log.Count("Error getting value from 'secret' on 'Tests.NetConvert.Fragile'"), 1u);
  // Later conversions leave it out at once, in both directions.
  EXPECT_EQ(Utf16Text(NetConvert::SerializeComplex(type, ToValue(f))), R"({"a":5,"strict":0})");
  const Bytes text = Utf16(R"({"a":1,"secret":9})");
  const Value read = NetConvert::DeserializeComplex(type, text, 0, std::int64_t(text.size()));
  EXPECT_EQ(ValueAs<Fragile>(read).a, 1);
  // The setter of secret works, yet the 9 is ignored: a member learned while writing is skipped
  // when reading too.
  EXPECT_EQ(ValueAs<Fragile>(read).secret, 0);
  // Reading learns the failing setter of `strict` the same way.
  const Bytes strict = Utf16(R"({"a":2,"strict":3})");
  const Value read2 = NetConvert::DeserializeComplex(type, strict, 0, std::int64_t(strict.size()));
  // The value of a survives the failure of strict because the conversion is run again without that
  // member.
  EXPECT_EQ(ValueAs<Fragile>(read2).a, 2);
  EXPECT_EQ(NetConvert::Excluded(type.name), (std::vector<std::string>{"secret", "strict"}));
  // Now strict is left out as well, although its getter never fails.
  EXPECT_EQ(Utf16Text(NetConvert::SerializeComplex(type, ToValue(f))), R"({"a":5})");
  // A whole call carries the record.
  EXPECT_EQ(ValueAs<Fragile>(RoundTrip({ToValue(f)}).pars.at(0)).a, 5);
}

// The framing is intact here, so nothing throws: each bad text costs only its own argument, and
// the Int32 at the end still arrives.
TEST(NetConvert, MalformedJsonGivesUpAtOnceAsAbsent) {
  ErrorLog log;
  const Bytes payload = Cat({Entry(Hex("0A 01 66"), "System.String"), Entry(Utf16("[1,"), "System.Int32[]"),
                             Entry(Hex("5B 00"), "System.Int32[]"),    // "[" unfinished
                             Entry(Hex("5B"), "System.Int32[]"),       // odd length
                             Entry(Utf16("\"x\""), "System.Int32[]"),  // wrong JSON type
                             Entry({}, "System.Int32[]"),              // empty: absent
                             Entry(Hex("08 03"), "System.Int32")});
  const FuncData data = NetConvert::Deserialize(payload);
  ASSERT_EQ(data.pars.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(data.pars[i].IsAbsent()) << i;
  EXPECT_EQ(data.pars[5], Value(3));
  // Syntax errors are not blamed on a member, so nothing is learned from them.
  EXPECT_TRUE(NetConvert::Excluded("System.Int32[]").empty());
  // Five arguments arrive absent but only four lines appear, because an empty buffer is a normal
  // absent value and is not logged.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(NetConvert, DeeplyNestedJsonArrivesAbsent) {
  ErrorLog log;
  // With 200000 levels, a parser that recursed once per bracket without a limit would run out of
  // stack. The text goes straight to DeserializeComplex since Entry could not express its length.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  for (const char* type : {"System.Collections.Generic.List`1[System.String]", "System.Int32[]"}) {
    const Bytes text = Utf16(deep);
    const Value v = NetConvert::DeserializeComplex(*TypeRegistry::Find(type), text, 0, std::int64_t(text.size()));
    EXPECT_TRUE(v.IsAbsent()) << type;
  }
  // Nested a little deeper than the type allows: a conversion error, no crash.
  const Bytes shallow = Utf16("[[[1]]]");
  EXPECT_TRUE(
      NetConvert::DeserializeComplex(*TypeRegistry::Find("System.Int32[]"), shallow, 0, std::int64_t(shallow.size()))
          .IsAbsent());
  // One line for each of the two deep texts and one for the shallow text.
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(NetConvert, PlainRecordsAndArraysTravelAsJson) {
  struct Profile {
    std::string name;
    std::vector<std::int32_t> scores;
    std::optional<Vector3> spot;
  };
  // Vector3 uses protobuf as an argument of its own, but inside this record it becomes part of the
  // JSON text.
  static const TypeInfo& type = RecordBuilder<Profile>("Tests.NetConvert.Profile", TypeKind::Record)
                                    .Field("name", &Profile::name)
                                    .Field("scores", &Profile::scores)
                                    .Field("spot", &Profile::spot)
                                    .Register();
  Profile p{"弓", {1, 2}, Vector3(0.1f, 0, 0)};
  const Bytes payload = NetConvert::Serialize("f", {ToValue(p)});
  const Bytes json = ArgumentBuffer(payload, 0);
  // A JSON argument is the bare text, with no protobuf wrapper in its buffer.
  EXPECT_EQ(json, NetConvert::SerializeComplex(type, ToValue(p)));
  const Profile back = ValueAs<Profile>(NetConvert::Deserialize(payload).pars.at(0));
  EXPECT_EQ(back.name, "弓");
  EXPECT_EQ(back.scores, p.scores);
  ASSERT_TRUE(back.spot.has_value());
  EXPECT_TRUE(back.spot->Equals(Vector3(0.1f, 0, 0)));
}

TEST(NetConvert, ConcurrentCallsAgree) {
  OperationList list;
  for (int i = 0; i < 20; ++i) list.Add(Operation(static_cast<std::uint8_t>(i), "op" + std::to_string(i)));
  const std::vector<Value> pars = {Value(1), ToValue(list), Value(Bytes{1, 2, 3}), ToValue(List<std::string>{"a"})};
  const Bytes expected = NetConvert::Serialize("Sync", pars);
  // Threads only count mismatches, and the single assertion runs after the join. The lambdas hold
  // references to locals of this test, so every thread must be joined before it returns; t is
  // copied because the loop changes it.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (NetConvert::Serialize("Sync", pars) != expected) ++failures;
        const FuncData data = NetConvert::Deserialize(expected);
        // Index 1 is the OperationList, the largest of the arguments.
        if (data.name != "Sync" || data.pars.size() != pars.size() || !(data.pars[1] == pars[1])) ++failures;
        // Type names resolved from many threads at once.
        if (!TypeRegistry::Find("System.Collections.Generic.List`1[System.Int" + std::to_string(16 << (t % 3)) + "]"))
          ++failures;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

// Only the type of the argument array is printed, never the values in it.
TEST(FuncData, ToStringPrintsNameAndArrayType) {
  EXPECT_EQ(FuncData("Login", {Value(1)}).ToString(), "Login:System.Object[]");
}

// The last group is the vector that this constructor does not take, printed with its zero default.
TEST(Operation, ToStringJoinsCommandNameAndVectors) {
  const Operation op(3, "hero", Vector3(1, 2, 3), Quaternion(0, 0, 0, 1));
  EXPECT_EQ(op.ToString(), "3:hero:(1.0, 2.0, 3.0):(0.0, 0.0, 0.0, 1.0):(0.0, 0.0, 0.0)");
}

TEST(Operation, GetDataDecodesTheBuffer) {
  const Operation op(1, NetConvert::Serialize("Move", {Value(2.5f)}));
  const FuncData data = op.GetData();
  EXPECT_EQ(data.name, "Move");
  ASSERT_EQ(data.pars.size(), 1u);
  EXPECT_EQ(data.pars[0], Value(2.5f));
  // A new operation has an empty buffer, which decodes to a FuncData without a name and does not
  // throw.
  EXPECT_FALSE(Operation().GetData().name.has_value());
}

}  // namespace
}  // namespace net
