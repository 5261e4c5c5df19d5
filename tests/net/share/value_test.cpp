/*
 * Exercises Value, which holds data together with its registry type, and the conversions between
 * Value and C++ types. ToValue wraps an object, while ValueAs and FromValue take it out again; on
 * a mismatch ValueAs throws ValueError and FromValue returns false. Conversions are strict about
 * type, even where the number would fit. Records and enums must be registered before they are
 * wrapped, so the tests that use them do that first.
 */
#include "net/share/value.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "net/share/type_registry.h"

namespace net {
namespace {

// The members cover three different conversions: a plain number, a string that may be absent, and
// a list.
struct Pet {
  std::int32_t level = 0;
  std::optional<std::string> name;
  List<float> speeds;
};

enum class Tint : std::int32_t { Red = 1, Blue = 7 };

// Registers Pet on the first call and returns the same entry afterwards. It must run before a Pet
// is passed to ToValue, because an unregistered record throws.
const TypeInfo& PetType() {
  static const TypeInfo& type = RecordBuilder<Pet>("Tests.Value.Pet", TypeKind::Record)
                                    .Field("level", &Pet::level)
                                    .Field("name", &Pet::name)
                                    .Field("speeds", &Pet::speeds)
                                    .Register();
  return type;
}

TEST(Value, PrimitivesKnowTheirTypeNames) {
  const std::pair<Value, const char*> cases[] = {
      {Value(true), "System.Boolean"},
      {Value(std::uint8_t{1}), "System.Byte"},
      {Value(std::int8_t{-1}), "System.SByte"},
      {Value(std::int16_t{-2}), "System.Int16"},
      {Value(std::uint16_t{2}), "System.UInt16"},
      {Value(5), "System.Int32"},
      {Value(5u), "System.UInt32"},
      {Value(std::int64_t{-5}), "System.Int64"},
      {Value(std::uint64_t{5}), "System.UInt64"},
      {Value(1.5f), "System.Single"},
      {Value(1.5), "System.Double"},
      {Value(u'x'), "System.Char"},
      {Value("abc"), "System.String"},
      {Value(Bytes{1, 2}), "System.Byte[]"},
  };
  for (const auto& [value, name] : cases) {
    ASSERT_NE(value.type(), nullptr) << name;
    EXPECT_EQ(value.TypeName(), name);
    // The name has to lead back to the same entry the value points to, so value and registry
    // cannot disagree about a type.
    EXPECT_EQ(TypeRegistry::Find(name), value.type()) << name;
  }
}

TEST(Value, AbsentHasNoType) {
  const Value absent;
  EXPECT_TRUE(absent.IsAbsent());
  EXPECT_EQ(absent.type(), nullptr);
  EXPECT_EQ(absent.TypeName(), "");
  EXPECT_EQ(Value(nullptr), absent);
}

TEST(Value, WrongKindAccessThrows) {
  EXPECT_THROW((void)Value(5).AsString(), ValueError);
  EXPECT_THROW((void)Value("a").AsInteger(), ValueError);
  EXPECT_THROW((void)Value().AsBool(), ValueError);
  // Signed and unsigned access convert only when the number fits: -1 has no unsigned form, and
  // UINT64_MAX exceeds the largest signed 64-bit integer.
  EXPECT_THROW((void)Value(-1).AsUnsigned(), ValueError);
  EXPECT_THROW((void)Value(UINT64_MAX).AsInteger(), ValueError);
}

TEST(Value, IntegerFactoryChecksRange) {
  // Tests both sides of the boundary: a signed byte ends at -128 and 127, so -128 is accepted and
  // 128 is refused rather than wrapped.
  EXPECT_EQ(Value::Integer(ValueKind::SByte, -128), Value(std::int8_t{-128}));
  EXPECT_THROW((void)Value::Integer(ValueKind::SByte, 128), ValueError);
  EXPECT_THROW((void)Value::Integer(ValueKind::Byte, -1), ValueError);
  // A Char is one 16-bit unit, so 0x10000 is the first number too large for it.
  EXPECT_THROW((void)Value::Unsigned(ValueKind::Char, 0x10000), ValueError);
  EXPECT_THROW((void)Value::Unsigned(ValueKind::Int64, UINT64_MAX), ValueError);
  EXPECT_EQ(Value::Unsigned(ValueKind::UInt32, UINT32_MAX), Value(UINT32_MAX));
}

TEST(Value, ContainersRoundTripThroughTraits) {
  // The C++ container decides the type name: std::vector becomes an array, List the generic list
  // and std::map the dictionary.
  const std::vector<std::int32_t> array{1, -2, 3};
  const Value a = ToValue(array);
  EXPECT_EQ(a.kind(), ValueKind::Array);
  EXPECT_EQ(a.TypeName(), "System.Int32[]");
  EXPECT_EQ(ValueAs<std::vector<std::int32_t>>(a), array);

  const List<std::string> list{"a", "b"};
  const Value l = ToValue(list);
  EXPECT_EQ(l.TypeName(), "System.Collections.Generic.List`1[System.String]");
  EXPECT_EQ(ValueAs<List<std::string>>(l), list);

  const std::map<std::string, std::int32_t> dict{{"k", 1}, {"z", 2}};
  const Value d = ToValue(dict);
  EXPECT_EQ(d.TypeName(), "System.Collections.Generic.Dictionary`2[System.String,System.Int32]");
  EXPECT_EQ((ValueAs<std::map<std::string, std::int32_t>>(d)), dict);

  // A byte vector is the byte array, not an array of bytes.
  EXPECT_EQ(ToValue(Bytes{1}).kind(), ValueKind::Bytes);
}

TEST(Value, TraitsRefuseMismatches) {
  std::int32_t i = 0;
  // An unsigned 5 would fit, but its type is System.UInt32, so it is not converted.
  EXPECT_FALSE(FromValue(Value(5u), i));
  EXPECT_FALSE(FromValue(Value(), i));
  // Starts at 3 to show that an absent value succeeds for an optional and resets it, whereas the
  // plain integer above refuses it.
  std::optional<std::int32_t> oi = 3;
  EXPECT_TRUE(FromValue(Value(), oi));
  EXPECT_FALSE(oi.has_value());
  std::vector<std::int32_t> v;
  // The elements match, but a list is not accepted where an array is expected.
  EXPECT_FALSE(FromValue(ToValue(List<std::int32_t>{1}), v));
  EXPECT_THROW((void)ValueAs<std::string>(Value(1)), ValueError);
}

TEST(Value, RecordsCompareMemberByMember) {
  // Called only for its side effect of registering the record.
  PetType();
  Pet p;
  p.level = 3;
  p.name = "龙";
  p.speeds = {1.5f};
  const Value a = ToValue(p);
  EXPECT_EQ(a.kind(), ValueKind::Record);
  EXPECT_EQ(a.TypeName(), "Tests.Value.Pet");
  Value b = ToValue(p);
  EXPECT_EQ(a, b);
  // Changes the source after a was made. The values now differ, so a holds its own copy of the
  // list, and the comparison reaches into the elements.
  p.speeds[0] = 2.0f;
  EXPECT_FALSE(a == ToValue(p));
  const Pet back = ValueAs<Pet>(a);
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.name, "龙");
}

TEST(Value, RecordMemberSetterRefusesWrongType) {
  const TypeInfo& type = PetType();
  // create() gives a fresh object inside a std::any, and the field's setter writes into it in
  // place. A value of the wrong type throws, and the object remains usable for the next set.
  std::any object = type.create();
  const FieldInfo* level = type.FieldByName("level");
  ASSERT_NE(level, nullptr);
  EXPECT_THROW(level->set(object, Value("x")), ValueError);
  level->set(object, Value(9));
  EXPECT_EQ(std::any_cast<const Pet&>(object).level, 9);
}

TEST(Value, EnumsCarryTheirEntry) {
  TypeRegistry::AddEnum<Tint>("Tests.Value.Tint", {{"Red", 1}, {"Blue", 7}});
  const Value v = ToValue(Tint::Blue);
  EXPECT_EQ(v.kind(), ValueKind::Enum);
  EXPECT_EQ(v.TypeName(), "Tests.Value.Tint");
  // The value keeps the underlying number, 7 for Blue, along with the enum's entry.
  EXPECT_EQ(v.AsInteger(), 7);
  EXPECT_EQ(ValueAs<Tint>(v), Tint::Blue);
}

TEST(Value, UnregisteredRecordThrows) {
  struct Unknown {
    int x = 0;
  };
  EXPECT_THROW((void)ToValue(Unknown{}), ValueError);
}

}  // namespace
}  // namespace net
