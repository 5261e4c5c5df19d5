/*
 * Pins down the bytes of a binary serializer, its type registry and its function-call messages. A
 * top-level value is a kind byte, a two-byte type index with the low byte first, and a payload;
 * indices follow the order of registration, so both ends have to register the same types in the
 * same order. Calls carry a name and arguments in the NetConvert layout, with engine arguments
 * inside in the binary format. The registry and the hooks are static, so the fixture calls Init
 * around each test and tests that add hooks remove them.
 */
#include "net/share/netconvert_binary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/share/netconvert.h"
#include "net/share/netconvert_base.h"
#include "tests/net/share/netconvert_test_types.h"

namespace net {
namespace {

using test::EPayload;
using test::EVector2;
using test::Inner;
using test::Outer;
using test::ResKind;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Fresh registry with the test records registered after the base types.
class NetConvertBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Register();
    NetConvertBinary::Init();
  }
  // Drops the types this test registered, so the next one again finds 20 as the first free index.
  void TearDown() override { NetConvertBinary::Init(); }

  // Each registration takes the next free index, so Inner gets 20 and Outer 21. The enums go
  // through a module because registering one directly is refused.
  static void RegisterRecords() {
    NetConvertBinary::AddNetworkType<Inner>();
    NetConvertBinary::AddNetworkType<Outer>();
    NetConvertBinary::AddNetworkType<test::Sparse>();
    NetConvertBinary::AddNetworkType<List<std::int32_t>>();
    NetConvertBinary::AddNetworkType<std::map<std::string, std::int32_t>>();
    NetConvertBinary::AddNetworkType<List<Inner>>();
    NetConvertBinary::AddNetworkType<EPayload>();
    NetConvertBinary::AddNetworkTypeAssembly(
        NetConvertBinary::DefineModule("Test.Enums", {&TypeOf<ResKind>(), &TypeOf<test::Tiny>()}));
  }

  static std::string ThrownText(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    // A marker no exception uses, so a call that fails to throw shows up as a plain text mismatch.
    return "<nothing thrown>";
  }
};

// ---- registry -----------------------------------------------------------------------------

TEST_F(NetConvertBinaryTest, BaseTypesHaveFixedIndicesAndTheFirstFreeIndexIs20) {
  // These numbers are written into the header of each value, so moving one would change the bytes
  // on the wire.
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::int16_t>()), 0);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::int32_t>()), 1);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<double>()), 7);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<char16_t>()), 9);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::string>()), 10);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::int8_t>()), 12);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<EVector2>()), 13);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<test::ERect>()), 17);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<test::EColor32>()), 19);
  EXPECT_EQ(NetConvertBinary::IndexToType(19), &TypeOf<test::EColor32>());
  // Looking up a free or negative index gives null, whereas TypeToIndex throws for an unknown
  // type.
  EXPECT_EQ(NetConvertBinary::IndexToType(20), nullptr);
  EXPECT_EQ(NetConvertBinary::IndexToType(-1), nullptr);

  NetConvertBinary::AddNetworkType<Inner>();
  EXPECT_EQ(NetConvertBinary::IndexToType(20), &TypeOf<Inner>());
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<Inner>()), 20);
}

TEST_F(NetConvertBinaryTest, ArraysTakeTheIndexOfTheirElementType) {
  // An array has no index of its own. All array levels are stripped, so a vector of vectors of
  // Int32 gives 1, the index of Int32.
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeRegistry::ByteArray()), 11);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::vector<std::string>>()), 10);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<std::vector<std::vector<std::int32_t>>>()), 1);
}

TEST_F(NetConvertBinaryTest, RegisteringTwiceKeepsTheFirstIndex) {
  NetConvertBinary::AddNetworkType<Inner>();
  NetConvertBinary::AddNetworkType<Outer>();
  NetConvertBinary::AddNetworkType<Inner>();
  const TypeInfo* both[] = {&TypeOf<Outer>(), &TypeOf<Inner>()};
  // The overload for several types must skip known ones too: 20 base types plus Inner and Outer
  // stay 22.
  NetConvertBinary::AddNetworkType(both);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<Inner>()), 20);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<Outer>()), 21);
  EXPECT_EQ(NetConvertBinary::TypeCount(), 22u);
}

TEST_F(NetConvertBinaryTest, RefusesArrayAndEnumRegistrationWithTheirTexts) {
  const std::size_t before = NetConvertBinary::TypeCount();
  EXPECT_EQ(ThrownText([] { NetConvertBinary::AddNetworkType<std::vector<std::int32_t>>(); }),
            "数组类型自动识别，无需注册，请取消数组注册！");
  EXPECT_EQ(ThrownText([] { NetConvertBinary::AddNetworkType(TypeRegistry::ByteArray()); }),
            "数组类型自动识别，无需注册，请取消数组注册！");
  EXPECT_EQ(ThrownText([] { NetConvertBinary::AddNetworkType<ResKind>(); }),
            "枚举类型自动识别，无需注册，请取消枚举注册！");
  // The refusals must come before anything is added, or later types would move to other indices.
  EXPECT_EQ(NetConvertBinary::TypeCount(), before);
}

TEST_F(NetConvertBinaryTest, UnregisteredTypeIsNotFoundWithItsName) {
  // The text carries the name from the type registry, not the C++ type name.
  EXPECT_EQ(ThrownText([] { (void)NetConvertBinary::TypeToIndex(TypeOf<Inner>()); }), "网络类中没有注册[Test.Inner]类");
  EXPECT_EQ(ThrownText([] {
              (void)NetConvertBinary::SerializeComplex(ToValue(Inner{1, "x"}));
            }),
            "网络类中没有注册[Test.Inner]类");
  // An enum outside any registered module cannot be written either.
  EXPECT_EQ(ThrownText([] { (void)NetConvertBinary::SerializeComplex(ToValue(ResKind::Money)); }),
            "网络类中没有注册[Test.ResKind]类");
}

TEST_F(NetConvertBinaryTest, InitDiscardsLaterRegistrations) {
  NetConvertBinary::AddNetworkType<Inner>();
  NetConvertBinary::Init();
  EXPECT_EQ(NetConvertBinary::TypeCount(), 20u);
  EXPECT_EQ(NetConvertBinary::IndexToType(20), nullptr);
}

TEST_F(NetConvertBinaryTest, ModuleRegistersItsTypesInOrderAndSkipsGenericsAndRegisteredOnes) {
  NetConvertBinary::AddNetworkType<Outer>();  // 20
  const NetModule& module =
      NetConvertBinary::DefineModule("Test.Module", {&TypeOf<Inner>(), &TypeOf<List<std::int32_t>>(), &TypeOf<Outer>(),
                                                     &TypeOf<ResKind>(), &TypeOf<std::vector<std::int32_t>>()});
  // The value only picks the module that Inner belongs to; the whole module is then registered.
  // Inner takes 21 and ResKind 22, while the list and the vector are skipped and Outer keeps 20.
  NetConvertBinary::AddNetworkTypeAssembly(ToValue(Inner{}));
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<Inner>()), 21);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(TypeOf<ResKind>()), 22);
  EXPECT_EQ(NetConvertBinary::TypeCount(), 23u);
  EXPECT_EQ(NetConvertBinary::FindModule(TypeOf<Outer>()), &module);

  const NetModule* modules[] = {&module, &NetConvertBinary::NetShareModule()};
  // Test.Module has nothing left to add, so Net.Vector2 takes 23, the next free index.
  NetConvertBinary::AddNetworkAssembly(modules);
  EXPECT_EQ(NetConvertBinary::TypeToIndex(*TypeRegistry::Find("Net.Vector2")), 23);
}

// ---- value format -------------------------------------------------------------------------

TEST_F(NetConvertBinaryTest, TopLevelInt32AndStringHaveTheDocumentedBytes) {
  // Kind 0 is a primitive, 01 00 is index 1 for Int32, and the value follows in four bytes, low
  // byte first.
  EXPECT_THAT(NetConvertBinary::SerializeComplex(Value(std::int32_t{1})),
              ElementsAre(0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00));
  // Kind 3 is a string. Its length counts bytes of UTF-16, not characters, so "ab" has length 4.
  EXPECT_THAT(NetConvertBinary::SerializeComplex(Value("ab")),
              ElementsAre(0x03, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00));
  // An absent top-level value has no header either; it is zero bytes.
  EXPECT_TRUE(NetConvertBinary::SerializeComplex(Value()).empty());

  EXPECT_EQ(NetConvertBinary::DeserializeComplex(Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}),
            Value(std::int32_t{1}));
  EXPECT_EQ(
      NetConvertBinary::DeserializeComplex(Bytes{0x03, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}),
      Value("ab"));
}

TEST_F(NetConvertBinaryTest, EveryPrimitiveRoundTripsAtTopLevel) {
  // The values sit where a wrong width or sign would show: -70000 does not fit in 16 bits,
  // -5000000000 not in 32, and 4000000000 and 1 << 63 exceed the signed ranges. The emoji needs
  // two UTF-16 units.
  const Value values[] = {Value(std::int16_t{-300}),
                          Value(std::int32_t{-70000}),
                          Value(std::int64_t{-5000000000}),
                          Value(std::uint16_t{65535}),
                          Value(std::uint32_t{4000000000u}),
                          Value(std::uint64_t{1ull << 63}),
                          Value(1.25f),
                          Value(-1e300),
                          Value(true),
                          Value(false),
                          Value(u'箭'),
                          Value(std::uint8_t{200}),
                          Value(std::int8_t{-128}),
                          Value(""),
                          Value("中文 text 😀")};
  for (const Value& v : values) {
    const Bytes bytes = NetConvertBinary::SerializeComplex(v);
    EXPECT_EQ(NetConvertBinary::DeserializeComplex(bytes), v) << v.TypeName();
  }
}

TEST_F(NetConvertBinaryTest, SignedByteMinusOneIsOneByteFF) {
  // WriteValue gives the payload without kind or index, so the reader has to be told the type and
  // moves the index past what it read.
  const Bytes bytes = NetConvertBinary::WriteValue(Value(std::int8_t{-1}));
  EXPECT_THAT(bytes, ElementsAre(0xFF));
  std::size_t index = 0;
  EXPECT_EQ(NetConvertBinary::ToBaseValue(TypeOf<std::int8_t>(), bytes, index), Value(std::int8_t{-1}));
  EXPECT_EQ(index, 1u);
}

TEST_F(NetConvertBinaryTest, WriteValueRefusesNonPrimitiveTypes) {
  // A string does not count as a primitive here; it has a kind of its own and a length in front.
  EXPECT_EQ(ThrownText([] { (void)NetConvertBinary::WriteValue(Value("text")); }), "试图写入的类型不是基本类型!");
  EXPECT_EQ(ThrownText([] { (void)NetConvertBinary::WriteValue(ToValue(EVector2{})); }), "试图写入的类型不是基本类型!");
  // Reading a non-primitive type gives an absent value and does not move.
  const Bytes bytes{1, 2, 3, 4};
  // Starting at 1 also shows a reader that would set the index back to 0.
  std::size_t index = 1;
  EXPECT_TRUE(NetConvertBinary::ToBaseValue(TypeOf<std::string>(), bytes, index).IsAbsent());
  EXPECT_EQ(index, 1u);
}

TEST_F(NetConvertBinaryTest, BooleanReadsAnyNonZeroByteAsTrue) {
  // Kind 0, index 8 for Boolean, then the value byte 7. The writer side gives Value(true), so the
  // 7 itself is not kept.
  const Bytes bytes{0x00, 0x08, 0x00, 0x07};
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(bytes), Value(true));
}

TEST_F(NetConvertBinaryTest, EngineVector2TravelsAsAnObjectBlock) {
  const Bytes bytes = NetConvertBinary::SerializeComplex(ToValue(EVector2{1, 2}));
  // After kind 6 and index 13 each field is its one-byte number and its payload: field 0 is 1.0f
  // as 00 00 80 3F, field 1 is 2.0f as 00 00 00 40. 0xFF ends the block.
  EXPECT_THAT(bytes, ElementsAre(0x06, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x00, 0x00, 0x00, 0x40, 0xFF));
  const Value back = NetConvertBinary::DeserializeComplex(bytes);
  const EVector2 v = ValueAs<EVector2>(back);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 2.0f);
}

TEST_F(NetConvertBinaryTest, EngineRectTravelsAsTheEndByteAlone) {
  // No field of the rectangle is written, so the four numbers given here do not reach the other
  // side. Index 0x11 is 17.
  EXPECT_THAT(NetConvertBinary::SerializeComplex(ToValue(test::ERect{1, 2, 3, 4})),
              ElementsAre(0x06, 0x11, 0x00, 0xFF));
  const test::EColor32 c{1, 2, 3, 4};
  // Four one-byte fields, each behind its number 0 to 3, under index 0x13, which is 19.
  EXPECT_THAT(NetConvertBinary::SerializeComplex(ToValue(c)),
              ElementsAre(0x06, 0x13, 0x00, 0x00, 1, 0x01, 2, 0x02, 3, 0x03, 4, 0xFF));
}

TEST_F(NetConvertBinaryTest, ObjectBlockSkipsAbsentFieldsAndUnregisteredRecordFields) {
  NetConvertBinary::AddNetworkType<test::Sparse>();
  ByteWriter sparse;
  // WriteObject writes no kind and no index, so the reader passes the type itself. The absent text
  // is field 0; leaving it out does not renumber n, which still travels as field 1.
  NetConvertBinary::WriteObject(sparse, TypeOf<test::Sparse>(), ToValue(test::Sparse{std::nullopt, 3}));
  EXPECT_THAT(sparse.Bytes(), ElementsAre(0x01, 0x03, 0x00, 0x00, 0x00, 0xFF));
  std::size_t index = 0;
  const auto back = ValueAs<test::Sparse>(NetConvertBinary::ToObject(sparse.Bytes(), index, TypeOf<test::Sparse>()));
  EXPECT_FALSE(back.text.has_value());
  EXPECT_EQ(back.n, 3);
  EXPECT_EQ(index, sparse.Size());

  // Inner is known to the type registry but not to the binary one: the field does not travel.
  ByteWriter holder;
  NetConvertBinary::WriteObject(holder, TypeOf<test::Holder>(), ToValue(test::Holder{{5, "x"}}));
  EXPECT_THAT(holder.Bytes(), ElementsAre(0xFF));
}

TEST_F(NetConvertBinaryTest, MixedArrayWritesFlagsIndicesAndPayloads) {
  // With the general element type each element may have another type, so each present one carries
  // a flag 1 and its own index. An absent element is the flag 0 alone. Elements have no kind byte.
  const Value array =
      Value::Array(TypeRegistry::ArrayOf(NetConvertBase::GeneralType()), {Value(std::int32_t{1}), Value(), Value("a")});
  ByteWriter out;
  NetConvertBinary::WriteArray(out, array);
  EXPECT_THAT(out.Bytes(), ElementsAre(0x03, 0x00, 0x00, 0x00,                    // count 3
                                       0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,  // 1
                                       0x00,                                      // absent
                                       0x01, 0x0A, 0x00, 0x02, 0x00, 0x00, 0x00, 0x61, 0x00));
  std::size_t index = 0;
  const Value back = NetConvertBinary::ToArray(out.Bytes(), index, NetConvertBase::GeneralType());
  EXPECT_EQ(back, array);
  EXPECT_EQ(index, out.Size());
}

TEST_F(NetConvertBinaryTest, TypedArrayRefusesElementsOfAnotherType) {
  // An Int32[] block whose element claims to be a string.
  const Bytes bytes{0x01, 0x00, 0x00, 0x00, 0x01, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00};
  std::size_t index = 0;
  // The block is well formed, one present element with index 10 and an empty text, so only the
  // comparison with the expected Int32 can refuse it.
  EXPECT_THROW((void)NetConvertBinary::ToArray(bytes, index, TypeOf<std::int32_t>()), BinaryFormatError);
}

TEST_F(NetConvertBinaryTest, EnumsTravelAsOneByteAndNegativeValuesComeBack) {
  RegisterRecords();
  const Value none = ToValue(ResKind::None);
  const Bytes bytes = NetConvertBinary::SerializeComplex(none);
  const std::int16_t index = NetConvertBinary::TypeToIndex(TypeOf<ResKind>());
  // Kind 1 is an enum. The index is split with its low byte first, and the negative value of None
  // is the byte 0xFF; the reader needs the enum's own type to tell it from 255.
  EXPECT_THAT(bytes, ElementsAre(0x01, index & 0xFF, index >> 8, 0xFF));
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(bytes), none);
  // An unsigned enum's 200 stays 200.
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(ToValue(test::Tiny::Big))),
            ToValue(test::Tiny::Big));
  // A value that one byte cannot carry is refused instead of being cut.
  EXPECT_THROW((void)NetConvertBinary::SerializeComplex(Value::Enum(TypeOf<ResKind>(), 300)), BinaryFormatError);
}

TEST_F(NetConvertBinaryTest, RecordsWithNestedRecordsListsAndDictionariesRoundTrip) {
  RegisterRecords();
  const Value outer = ToValue(test::SampleOuter());
  const Bytes bytes = NetConvertBinary::SerializeComplex(outer);
  ASSERT_FALSE(bytes.empty());
  // Plain records use the same object kind as the engine types.
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(bytes), outer);

  // Absent title, empty containers.
  Outer bare;
  const Value bareValue = ToValue(bare);
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(bareValue)), bareValue);
}

TEST_F(NetConvertBinaryTest, TopLevelArraysListsAndDictionariesRoundTrip) {
  RegisterRecords();
  const Value values[] = {
      ToValue(std::vector<std::string>{"a", "bc"}),
      ToValue(Bytes{1, 2, 3}),
      ToValue(List<std::int32_t>{5, 6}),
      ToValue(std::map<std::string, std::int32_t>{{"k", 1}, {"l", 2}}),
      ToValue(List<Inner>{Inner{1, "a"}}),
      ToValue(std::vector<Inner>{Inner{3, "c"}, Inner{4, "d"}}),
  };
  // A byte array, arrays of strings and of records, lists and a dictionary all go through the same
  // pair of calls.
  for (const Value& v : values)
    EXPECT_EQ(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(v)), v) << v.TypeName();
  // A list is kind 4 with its own registered index; an array is kind 2 with the index of its
  // element type. That is why the list types had to be registered and the vectors not.
  EXPECT_EQ(NetConvertBinary::SerializeComplex(values[2])[0], 4);
  EXPECT_EQ(NetConvertBinary::SerializeComplex(values[0])[0], 2);
}

TEST_F(NetConvertBinaryTest, ArraysOfArraysAreRefused) {
  // Int32[][] and Int32[] both have index 1, so a header could not tell them apart; the writer
  // refuses the nested form.
  const Value nested = ToValue(std::vector<std::vector<std::int32_t>>{{1}, {2, 3}});
  EXPECT_THAT(ThrownText([&] { (void)NetConvertBinary::SerializeComplex(nested); }), HasSubstr("数组元素不能是数组"));
}

TEST_F(NetConvertBinaryTest, RecordWithMoreThan255TravellingFieldsIsRefused) {
  // Builds a record type at run time. Its instance is one vector of Int32, and field i reads and
  // writes element i, so the field count can be chosen freely.
  auto makeType = [](std::string name, int fields) {
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeKind::Record;
    // The vector has exactly as many elements as there are fields, which keeps the index in get
    // and set within range.
    info.create = [fields] { return std::any(std::vector<std::int32_t>(fields, 7)); };
    for (int i = 0; i < fields; ++i) {
      FieldInfo f;
      f.name = std::to_string(i);
      f.name.insert(0, 1, 'f');
      f.type = &TypeOf<std::int32_t>();
      // i is captured by value, so each accessor keeps the position it was made for after the loop
      // moves on.
      f.get = [i](const std::any& r) { return Value(std::any_cast<const std::vector<std::int32_t>&>(r)[i]); };
      f.set = [i](std::any& r, const Value& v) {
        std::any_cast<std::vector<std::int32_t>&>(r)[i] = ValueAs<std::int32_t>(v);
      };
      info.fields.push_back(std::move(f));
    }
    return &TypeRegistry::AddSerializeType(std::move(info));
  };
  // A field number is one byte and 0xFF ends the block, so 0 to 254 can be used. 255 fields just
  // fit; the 256th would get number 255 and read as the end.
  const TypeInfo* fits = makeType("Test.Wide255", 255);
  const TypeInfo* wide = makeType("Test.Wide256", 256);
  NetConvertBinary::AddNetworkType(*fits);
  // Registering the wide type is accepted; the refusal comes when a value of it is written.
  NetConvertBinary::AddNetworkType(*wide);

  const Value ok = Value::Record(*fits, fits->create());
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(ok)), ok);
  EXPECT_THROW((void)NetConvertBinary::SerializeComplex(Value::Record(*wide, wide->create())), BinaryFormatError);
}

TEST_F(NetConvertBinaryTest, DeserializeComplexStopsAtAnUnregisteredIndexWithTheLastValue) {
  // Values may follow one another in a buffer without a separator. Here the reader passes 1 and
  // "x" and stops at the third header.
  Bytes bytes = NetConvertBinary::SerializeComplex(Value(std::int32_t{1}));
  const Bytes second = NetConvertBinary::SerializeComplex(Value("x"));
  bytes.insert(bytes.end(), second.begin(), second.end());
  const Bytes tail{0x00, 0x63, 0x00, 0x01, 0x02};  // index 99 is not registered
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  int calls = 0;
  Value got;
  NetConvertBinary::DeserializeComplex(bytes, 0, bytes.size(), [&](Value v) {
    ++calls;
    got = std::move(v);
  });
  // The callback runs once for the whole buffer, not once per value, and gets the last value read.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, Value("x"));

  calls = 0;
  // With nothing readable in front the callback still runs, with an absent value. got held "x"
  // before, so the check shows that it was replaced.
  NetConvertBinary::DeserializeComplex(tail, 0, tail.size(), [&](Value v) {
    ++calls;
    got = std::move(v);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.IsAbsent());
}

TEST_F(NetConvertBinaryTest, DecodersReportEveryTruncationAndNeverReadPastTheEnd) {
  RegisterRecords();
  const Bytes full = NetConvertBinary::SerializeComplex(ToValue(test::SampleOuter()));
  // Starts at 1 because zero bytes is the form of an absent value, not a cut one.
  for (std::size_t n = 1; n < full.size(); ++n) {
    // A copy of exactly n bytes, so the sanitizers see any read beyond it.
    const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    // A cut may surface as either of the two error types below. Any other exception leaves the
    // loop and fails the test.
    bool failed = false;
    try {
      (void)NetConvertBinary::DeserializeComplex(part);
    } catch (const BinaryFormatError&) {
      failed = true;
    } catch (const ValueError&) {
      failed = true;
    }
    EXPECT_TRUE(failed) << "prefix of " << n << " bytes";
  }
}

TEST_F(NetConvertBinaryTest, MalformedBlocksAreErrors) {
  RegisterRecords();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each input breaks one rule. The second claims 0x7FFFFFFF elements with one byte left, the
  // sixth joins the primitive kind 0 with the string index 10, the seventh ends after field number
  // 5, and the last uses index 0x50, or 80, beyond the types registered here.
  const Case cases[] = {
      {"negative array count", {0x02, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"count beyond the buffer", {0x02, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
      {"text longer than the buffer", {0x03, 0x0A, 0x00, 0x10, 0x00, 0x00, 0x00, 0x61, 0x00}},
      {"odd UTF-16 length", {0x03, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x61}},
      {"unknown kind", {0x09, 0x01, 0x00}},
      {"kind that does not fit its type", {0x00, 0x0A, 0x00, 0x00}},
      {"object without end byte", {0x06, 0x0D, 0x00, 0x05}},
      {"element with unregistered index", {0x02, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x50, 0x00}},
  };
  for (const Case& c : cases) {
    bool failed = false;
    try {
      (void)NetConvertBinary::DeserializeComplex(c.bytes);
    } catch (const std::runtime_error&) {
      failed = true;
    }
    EXPECT_TRUE(failed) << c.what;
  }
}

TEST_F(NetConvertBinaryTest, DeeplyNestedInputIsRefused) {
  // A list of general values may hold itself: 10000 levels of one-element lists.
  const TypeInfo& list = TypeRegistry::ListOf(NetConvertBase::GeneralType());
  // The index is 20, or 0x14, which the hand-made bytes below rely on.
  NetConvertBinary::AddNetworkType(list);  // 20
  Bytes bytes{0x04, 0x14, 0x00};
  for (int i = 0; i < 10000; ++i) {
    // One level is a count of 1, a present flag and the list's own index again. Seven bytes buy
    // one more level, so without a depth limit a small message could use up the stack.
    const Bytes level{0x01, 0x00, 0x00, 0x00, 0x01, 0x14, 0x00};
    bytes.insert(bytes.end(), level.begin(), level.end());
  }
  // The innermost level is also cut off, so the text is checked to make sure that the depth limit
  // stopped the reader, not the end of the input.
  EXPECT_THAT(ThrownText([&] { (void)NetConvertBinary::DeserializeComplex(bytes); }), HasSubstr("nested too deeply"));

  // A few levels are fine.
  const Value inner = Value::List(list, {Value(std::int32_t{1})});
  // Two levels with an absent element show that the limit does not get in the way of ordinary
  // nesting.
  const Value outer = Value::List(list, {inner, Value()});
  EXPECT_EQ(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(outer)), outer);
}

// ---- hooks --------------------------------------------------------------------------------

TEST_F(NetConvertBinaryTest, HooksEncodeAndDecodeTheirTypesAsKind5) {
  NetConvertBinary::AddNetworkType<Inner>();
  // Each hook returns false for a type it does not handle. The encoder fills in only the payload;
  // kind 5 and the index are put in front by the serializer.
  NetConvertBinary::AddListener(
      [](const TypeInfo& type, const Value& value, Bytes& out) {
        if (&type != &TypeOf<Inner>()) return false;
        out = {static_cast<std::uint8_t>(ValueAs<Inner>(value).a)};
        return true;
      },
      [](std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type, Value& out) {
        if (&type != &TypeOf<Inner>() || index >= buffer.size()) return false;
        // The decoder has to move index past what it used. The text never travels: "lost" goes in
        // and "hooked" comes out, which proves that the hook built the value.
        out = ToValue(Inner{buffer[index++], "hooked"});
        return true;
      });
  const Bytes bytes = NetConvertBinary::SerializeComplex(ToValue(Inner{9, "lost"}));
  EXPECT_THAT(bytes, ElementsAre(0x05, 0x14, 0x00, 0x09));
  EXPECT_EQ(ValueAs<Inner>(NetConvertBinary::DeserializeComplex(bytes)), (Inner{9, "hooked"}));

  // Once the hooks are gone, Inner is written as an ordinary object of kind 6 again.
  NetConvertBinary::RemoveListener();
  EXPECT_EQ(NetConvertBinary::SerializeComplex(ToValue(Inner{9, "x"}))[0], 6);
}

TEST_F(NetConvertBinaryTest, AddListenerRefusesEmptyHooks) {
  NetConvertBinary::AddNetworkType<Inner>();
  // This encoder claims every type, so any object written while it is installed turns into kind 5
  // with the payload 0x42.
  auto encoder = [](const TypeInfo&, const Value&, Bytes& out) {
    out = {0x42};
    return true;
  };
  // Passes the current decoder along, so the empty encoder is the only reason to refuse.
  EXPECT_EQ(ThrownText([] { NetConvertBinary::AddListener(nullptr, NetConvertBinary::MyDeserializeHandle); }),
            "不允许序列化为空");
  EXPECT_EQ(NetConvertBinary::SerializeComplex(ToValue(Inner{}))[0], 6);  // nothing changed

  EXPECT_EQ(ThrownText([&] { NetConvertBinary::AddListener(encoder, nullptr); }), "不允许反序列化为空");
  // The encoder hook went in before the refusal.
  EXPECT_THAT(NetConvertBinary::SerializeComplex(ToValue(Inner{})), ElementsAre(0x05, 0x14, 0x00, 0x42));
  // Takes out the encoder left by the refused call, which would otherwise catch the values of
  // later tests.
  NetConvertBinary::RemoveListener();
}

// ---- calls --------------------------------------------------------------------------------

TEST_F(NetConvertBinaryTest, CallsWithoutEngineArgumentsMatchNetConvertByteForByte) {
  // An integer, a string and a byte array contain no engine type, so both serializers must agree
  // to the byte.
  const std::vector<Value> pars = {Value(std::int32_t{5}), Value("abc"), Value(Bytes{1, 2, 3})};
  EXPECT_EQ(NetConvertBinary::Serialize("Login", pars), NetConvert::Serialize("Login", pars));
  EXPECT_EQ(NetConvertBinary::Serialize("LoadData", {}), NetConvert::Serialize("LoadData", {}));
  // The fixed size also catches a change that alters both serializers in the same way.
  EXPECT_EQ(NetConvertBinary::Serialize("LoadData", {}).size(), 29u);
}

TEST_F(NetConvertBinaryTest, EngineArgumentsTravelInTheBinaryFormatAndRoundTrip) {
  RegisterRecords();
  EPayload payload;
  payload.level = 3;
  payload.outer = test::SampleOuter();
  // Engine values stand between and after plain ones, so the reader has to choose the format for
  // each argument separately.
  const std::vector<Value> pars = {Value(std::int32_t{5}), ToValue(EVector2{1, 2}), Value("tail"), ToValue(payload)};
  const Bytes bytes = NetConvertBinary::Serialize("Move", pars);
  ASSERT_FALSE(bytes.empty());

  // The vector's entry holds exactly its binary form.
  const Bytes vector2 = NetConvertBinary::SerializeComplex(pars[1]);
  // Looks for the whole binary form, header included, as one unbroken run of bytes inside the
  // message.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), vector2.begin(), vector2.end()), bytes.end());

  const FuncData call = NetConvertBinary::Deserialize(bytes);
  ASSERT_TRUE(call.name.has_value());
  EXPECT_EQ(*call.name, "Move");
  ASSERT_EQ(call.pars.size(), pars.size());
  for (std::size_t i = 0; i < pars.size(); ++i) EXPECT_EQ(call.pars[i], pars[i]) << i;
}

TEST_F(NetConvertBinaryTest, FailedCallReachesEveryDeBugCallbackOnce) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  const auto a = NetConvertBinary::DeBug().Subscribe([&](const std::string& t) { first.push_back(t); });
  const auto b = NetConvertBinary::DeBug().Subscribe([&](const std::string& t) { second.push_back(t); });

  // An engine type that is not in the binary registry.
  RecordBuilder<EPayload>("Engine.Unlisted", TypeKind::Engine).Field("level", &EPayload::level).Register();
  // The engine kind sends this argument to the binary format, where the lookup of its type fails.
  const Value stray = Value::Record(*TypeRegistry::Find("Engine.Unlisted"), std::any(EPayload{}));
  // Serialize does not throw here: the caller gets empty bytes and the reason goes to the DeBug
  // subscribers. One bad argument voids the whole call, even though the first was fine.
  EXPECT_TRUE(NetConvertBinary::Serialize("Call", {Value(std::int32_t{1}), stray}).empty());
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0], "网络类中没有注册[Engine.Unlisted]类");
  EXPECT_EQ(second[0], first[0]);

  // An absent argument.
  EXPECT_TRUE(NetConvertBinary::Serialize("Call", {Value(), Value(std::int32_t{1})}).empty());
  // The lists still hold the first failure, so 2 means one more message for each callback.
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(second.size(), 2u);

  // The callbacks hold references to the two local vectors and must be gone before those are.
  NetConvertBinary::DeBug().Unsubscribe(a);
  NetConvertBinary::DeBug().Unsubscribe(b);
}

TEST_F(NetConvertBinaryTest, DeserializeReportsBadRangesAndMissingNames) {
  const Bytes call = NetConvertBinary::Serialize("LoadData", {});
  // Offset 5 plus the full length runs 5 bytes past the end.
  EXPECT_THROW((void)NetConvertBinary::Deserialize(call, 5, call.size()), BinaryFormatError);
  // An offset beyond the end is refused even when the count is 0.
  EXPECT_THROW((void)NetConvertBinary::Deserialize(call, call.size() + 1, 0), BinaryFormatError);
  EXPECT_THROW((void)NetConvertBinary::Deserialize(Bytes{}), BinaryFormatError);
  // An absent name (empty buffer in the first entry) is an error here.
  const Bytes absentName = NetConvert::Serialize(std::nullopt, {Value(std::int32_t{1})});
  // NetConvert can write a call without a name, so such bytes may well arrive; this reader does
  // not accept them.
  EXPECT_THROW((void)NetConvertBinary::Deserialize(absentName), BinaryFormatError);
  // A cut payload.
  EXPECT_THROW((void)NetConvertBinary::Deserialize(call, 0, call.size() - 1), BinaryFormatError);

  // The same bytes decode when left whole, so the errors above come from the ranges and cuts
  // alone.
  const FuncData ok = NetConvertBinary::Deserialize(call);
  EXPECT_EQ(ok.name, "LoadData");
  EXPECT_TRUE(ok.pars.empty());
}

TEST_F(NetConvertBinaryTest, UnresolvableArgumentTypeArrivesAbsent) {
  Bytes call = NetConvertBinary::Serialize("F", {Value(std::int32_t{1})});
  // Append an entry whose type no registry knows: Data { 1: 01, 2: "No.Such" }.
  const Bytes entry{0x0A, 0x0C, 0x0A, 0x01, 0x01, 0x12, 0x07, 'N', 'o', '.', 'S', 'u', 'c', 'h'};
  // The layout follows the protobuf wire format, where a repeated field grows by adding another
  // entry at the end. 0x0A opens field 1, and its length 0x0C covers 3 bytes of value and 9 of
  // type name.
  call.insert(call.end(), entry.begin(), entry.end());
  const FuncData data = NetConvertBinary::Deserialize(call);
  // The unknown argument keeps its place as an absent value, so the arguments around it do not
  // shift.
  ASSERT_EQ(data.pars.size(), 2u);
  EXPECT_EQ(data.pars[0], Value(std::int32_t{1}));
  EXPECT_TRUE(data.pars[1].IsAbsent());
}

TEST_F(NetConvertBinaryTest, DamagedEntriesAreRefusedAsByTheCallDecoder) {
  const Bytes call = NetConvertBinary::Serialize("F", {});
  // The lengths all add up, so the wire type is the only thing wrong: 0x08 and 0x10 mark fields 1
  // and 2 as varints, 0x0D marks field 1 as fixed32.
  const Bytes damaged[] = {
      {0x08, 0x01},                                // an entry field that is not length-delimited
      {0x0A, 0x02, 0x08, 0x01},                    // its value member a varint
      {0x0A, 0x02, 0x10, 0x01},                    // its type member a varint
      {0x0A, 0x05, 0x0D, 0x01, 0x02, 0x03, 0x04},  // its value member a fixed32
  };
  for (const Bytes& entry : damaged) {
    Bytes bytes = call;
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    // NetConvert may throw any exception here, but the binary reader has to turn the damage into
    // its own error type.
    EXPECT_ANY_THROW((void)NetConvert::Deserialize(bytes)) << ::testing::PrintToString(entry);
    EXPECT_THROW((void)NetConvertBinary::Deserialize(bytes), BinaryFormatError) << ::testing::PrintToString(entry);
  }
}

TEST_F(NetConvertBinaryTest, EncodesAndDecodesFromManyThreadsAtOnce) {
  // All types are registered before the threads start, so the threads only look types up.
  RegisterRecords();
  const Value outer = ToValue(test::SampleOuter());
  const std::vector<Value> pars = {Value(std::int32_t{5}), ToValue(EVector2{1, 2})};
  // The threads only count mismatches in an atomic, and the one check is made after all have been
  // joined.
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Besides the round trips, each pass subscribes to the shared DeBug event and leaves it
      // again, and looks up the indices 0 to 29. RegisterRecords fills up to 28, so a free index
      // is looked up as well.
      for (int i = 0; i < 200; ++i) {
        if (!(NetConvertBinary::DeserializeComplex(NetConvertBinary::SerializeComplex(outer)) == outer)) ++mismatches;
        const FuncData call = NetConvertBinary::Deserialize(NetConvertBinary::Serialize("Move", pars));
        if (call.pars.size() != 2 || !(call.pars[1] == pars[1])) ++mismatches;
        const auto id = NetConvertBinary::DeBug().Subscribe([](const std::string&) {});
        NetConvertBinary::DeBug().Unsubscribe(id);
        (void)NetConvertBinary::IndexToType(static_cast<std::int16_t>(i % 30));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace net
