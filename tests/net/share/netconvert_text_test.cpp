/*
 * Exercises the text form of remote calls in both directions: calls are written and compared with
 * literal lines, read back and compared with the original values, or damaged by hand to see them
 * refused. The fixture registers the test types before each test, because both writer and reader
 * look types up by name. Expected texts are built from the same separator constants that the
 * writer uses, so only the marker test depends on their spelling. The last tests call the base
 * converter directly, which turns a single piece of text into a value of a given type.
 */
#include "net/share/netconvert_old.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/share/netconvert_base.h"
#include "tests/net/share/netconvert_test_types.h"

namespace net {
namespace {

using test::EVector2;
using test::Inner;
using test::Outer;
using test::ResKind;
using ::testing::HasSubstr;
using Text = NetConvertOldText;

// Ends each entry with the separator, the last one included, because the format terminates lines
// instead of joining them: Lines({"S"}) is "S" plus one separator. A text built without that final
// separator counts as cut off.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + Text::Split;
  return out;
}

// No public parameterless constructor: the text format writes nothing for it.
struct Sealed {
  std::int32_t n = 0;
};

class NetConvertOldTextTest : public ::testing::Test {
 protected:
  // Runs before each test, but the static initializer lets the hand-built Sealed entry be added
  // once per process. The lambda returns a bool only so that there is something to initialize.
  void SetUp() override {
    test::Register();
    static const bool sealed = [] {
      TypeInfo info;
      info.name = "Test.Sealed";
      info.kind = TypeKind::Record;
      FieldInfo f;
      f.name = "n";
      f.type = &TypeOf<std::int32_t>();
      // The cast needs the any to hold exactly a Sealed, otherwise std::any_cast throws. The
      // setter casts to a non-const reference so that it changes the stored record and not a copy.
      f.get = [](const std::any& r) { return Value(std::any_cast<const Sealed&>(r).n); };
      f.set = [](std::any& r, const Value& v) { std::any_cast<Sealed&>(r).n = ValueAs<std::int32_t>(v); };
      info.fields.push_back(std::move(f));
      TypeRegistry::AddSerializeType(std::move(info));
      return true;
    }();
    (void)sealed;
  }

  static FuncData RoundTrip(const std::string& name, const std::vector<Value>& pars) {
    return Text::Deserialize(Text::Serialize(name, pars));
  }
};

TEST_F(NetConvertOldTextTest, MarkersDifferAndHaveTheirShape) {
  // A line break, 33 dashes and a line break make 35 characters. The dashes alone do not separate,
  // so ordinary line breaks inside a value survive.
  EXPECT_EQ(Text::Split, "\n" + std::string(33, '-') + "\n");
  EXPECT_EQ(Text::FieldEnd, "\n----------Tavrel:19.11.6----------\n");
  const std::string markers[] = {Text::Split, Text::FieldEnd, Text::NullValue, Text::HasValue};
  for (const std::string& m : {Text::NullValue, Text::HasValue}) {
    EXPECT_TRUE(m.starts_with("\n----------")) << m;
    EXPECT_TRUE(m.ends_with("----------\n")) << m;
  }
  // Starting j at i + 1 compares each pair once and no marker with itself, six pairs for four
  // markers. The markers share their dashes, so a difference in the middle is all that tells a
  // reader which one it has met.
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j) EXPECT_NE(markers[i], markers[j]);
}

TEST_F(NetConvertOldTextTest, LoginWithoutArgumentsIsTheNameAndOneSeparator) {
  const std::string text = Text::Serialize("Login", {});
  EXPECT_EQ(text, "Login" + Text::Split);
  // The expectations inside the callback would pass unnoticed if it were not called at all, so the
  // calls are counted and checked afterwards.
  int calls = 0;
  Text::Deserialize(text, [&](const std::optional<std::string>& name, std::vector<Value>& pars) {
    ++calls;
    EXPECT_EQ(name, "Login");
    EXPECT_TRUE(pars.empty());
  });
  EXPECT_EQ(calls, 1);
  // An absent name is an empty line.
  EXPECT_EQ(Text::Serialize(std::nullopt, {}), Text::Split);
  EXPECT_EQ(Text::Serialize(std::vector<Value>{}), Text::Split);
}

TEST_F(NetConvertOldTextTest, Int32ArgumentAddsKindTypeAndValueLines) {
  const std::string text = Text::Serialize("Login", {Value(std::int32_t{5})});
  // One argument takes three lines after the name: its kind, its full type name and its value.
  // Type names are spelled in the .NET manner whatever the C++ type is called.
  EXPECT_EQ(text, Lines({"Login", "基本类型", "System.Int32", "5"}));
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0], Value(std::int32_t{5}));
}

TEST_F(NetConvertOldTextTest, ArrayOfGeneralValuesWritesHasValueAndNullValueLines) {
  const TypeInfo& objects = TypeRegistry::ArrayOf(NetConvertBase::GeneralType());
  const Value array = Value::Array(objects, {Value(std::int32_t{1}), Value()});
  const std::string text = Text::Serialize("F", {array});
  EXPECT_EQ(text,
            Lines({"F", "数组类型", "System.Object[]", "2", Text::HasValue, "{System.Int32}*{1}", Text::NullValue}));
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0], array);
}

TEST_F(NetConvertOldTextTest, EveryKindOfArgumentRoundTrips) {
  // Mostly limits and awkward texts. The smallest int32 is written as a subtraction because C++
  // reads -2147483648 as a minus applied to 2147483648, which does not fit a 32-bit int. The
  // multi-line string also holds }*{, the delimiter inside pairs, and the char list holds a lone
  // closing brace, so a reader that searched for these carelessly would cut the value short.
  const std::vector<Value> pars = {Value(true),
                                   Value(false),
                                   Value(std::uint8_t{255}),
                                   Value(std::int8_t{-128}),
                                   Value(std::int16_t{-2}),
                                   Value(std::uint16_t{65535}),
                                   Value(std::int32_t{-2147483647 - 1}),
                                   Value(std::uint32_t{4294967295u}),
                                   Value(std::int64_t{-9000000000000000000}),
                                   Value(std::uint64_t{18446744073709551615ull}),
                                   Value(0.1f),
                                   Value(1e-300),
                                   Value(-0.0),
                                   Value(u'箭'),
                                   Value(u'}'),
                                   Value("多行\n文本 }*{ 还有"),
                                   Value(""),
                                   ToValue(ResKind::None),
                                   ToValue(ResKind::KillNum),
                                   ToValue(Bytes{0, 7, 255}),
                                   ToValue(std::vector<std::string>{"a", "", "c"}),
                                   ToValue(List<std::int32_t>{1, 2}),
                                   ToValue(std::map<std::string, std::int32_t>{{"a", 1}, {"b", -1}}),
                                   ToValue(EVector2{1.5f, -2.25f}),
                                   ToValue(Inner{3, "x"})};
  const FuncData back = RoundTrip("All", pars);
  EXPECT_EQ(back.name, "All");
  // Stops the test on a wrong count, since the loop below indexes both lists up to pars.size().
  ASSERT_EQ(back.pars.size(), pars.size());
  for (std::size_t i = 0; i < pars.size(); ++i) EXPECT_EQ(back.pars[i], pars[i]) << i;
}

TEST_F(NetConvertOldTextTest, FloatTextsReadBackExactly) {
  // The list holds a fraction with no exact binary form, the largest finite float, the smallest
  // normal one, a negative whole number, and 2^24 + 1. The last is rounded to 16777216 already as
  // a literal, so that is the value that must come back. Comparison is exact on purpose: too few
  // written digits would show here.
  const float floats[] = {0.1f, 3.4028235e38f, 1.17549435e-38f, -7.0f, 16777217.0f};
  for (float f : floats) {
    const FuncData back = RoundTrip("F", {Value(f)});
    EXPECT_EQ(back.pars.at(0).AsSingle(), f);
  }
  const FuncData inf = RoundTrip("F", {Value(std::numeric_limits<double>::infinity())});
  EXPECT_EQ(inf.pars.at(0).AsDouble(), std::numeric_limits<double>::infinity());
}

TEST_F(NetConvertOldTextTest, RecordsWithNestedRecordsListsAndDictionariesRoundTrip) {
  const Value outer = ToValue(test::SampleOuter());
  const std::string text = Text::Serialize("Save", {outer});
  // Array fields: the pair of name and type, then the block.
  EXPECT_THAT(text, HasSubstr("{names}*{System.String[]}" + Text::Split + "3" + Text::Split));
  // Generic fields: the field name alone, then the blocks.
  EXPECT_THAT(text, HasSubstr(Text::Split + "counts" + Text::Split + "2" + Text::Split));
  // A nested record puts its own fields straight after the field name, each as a pair of field
  // name and value; here the field a holds 7.
  EXPECT_THAT(text, HasSubstr(Text::Split + "inner" + Text::Split + "{a}*{7}"));
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0], outer);

  // A default-constructed record covers members left at their initial state, which the filled
  // sample does not.
  const Value bare = ToValue(Outer{});
  EXPECT_EQ(RoundTrip("Save", {bare}).pars.at(0), bare);
}

TEST_F(NetConvertOldTextTest, ArraysOfArraysAndArraysOfRecordsRoundTrip) {
  // The empty middle array checks that a count of zero consumes no element lines, so that {3} is
  // still found in its place.
  const Value nested = ToValue(std::vector<std::vector<std::int32_t>>{{1, 2}, {}, {3}});
  const std::string text = Text::Serialize("N", {nested});
  // For the first element {1, 2} the number 2 stands twice: inside the pair with the type name,
  // and again on the count line that opens the element's own block. Both must stay, or the reader
  // loses its position.
  EXPECT_THAT(text, HasSubstr(Text::HasValue + Text::Split + "{System.Int32[]}*{2}" + Text::Split + "2" + Text::Split));
  EXPECT_EQ(Text::Deserialize(text).pars.at(0), nested);

  const Value records = ToValue(std::vector<Inner>{Inner{1, "a"}, Inner{2, "b"}});
  EXPECT_EQ(RoundTrip("R", {records}).pars.at(0), records);
  const Value lists = ToValue(std::vector<List<std::int32_t>>{{1}, {2, 3}});
  EXPECT_EQ(RoundTrip("L", {lists}).pars.at(0), lists);
}

TEST_F(NetConvertOldTextTest, LargeListFieldReadsBack) {
  Outer o;
  // 40000 elements lie side by side at one level. Together with the deep nesting test this shows
  // that the refusal there depends on depth and not on the number of elements.
  for (std::int32_t i = 0; i < 40000; ++i) o.numbers.push_back(i);
  const Value v = ToValue(o);
  EXPECT_EQ(RoundTrip("Big", {v}).pars.at(0), v);
}

TEST_F(NetConvertOldTextTest, RecordWithoutParameterlessConstructorWritesNothingAndReadsAbsent) {
  Sealed s{4};
  const Value sealed = Value::Record(*TypeRegistry::Find("Test.Sealed"), std::any(s));
  const std::string text = Text::Serialize("S", {sealed, Value(std::int32_t{1})});
  // The record leaves its kind and type lines and no field lines or end marker. The reader has to
  // consume exactly those two lines, or the int argument after it would be read from the wrong
  // place.
  EXPECT_EQ(text, Lines({"S", "自定义类型", "Test.Sealed", "基本类型", "System.Int32", "1"}));
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 2u);
  EXPECT_TRUE(back.pars[0].IsAbsent());
  EXPECT_EQ(back.pars[1], Value(std::int32_t{1}));
}

TEST_F(NetConvertOldTextTest, UnresolvedTypeEndsTheWalkWithTheValuesReadSoFar) {
  const std::string text =
      Lines({"F", "基本类型", "System.Int32", "1", "基本类型", "No.SuchType", "2", "基本类型", "System.Int32", "3"});
  // The third argument is well formed but is not read, because the walk stops at the type name it
  // cannot resolve. This is a quiet stop: the value 1 is returned and nothing is thrown, unlike
  // the malformed texts further down.
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0], Value(std::int32_t{1}));
}

TEST_F(NetConvertOldTextTest, UnknownKindLineAddsNothing) {
  // The unknown kind is followed by a type line but no value line. Both lines are passed over, and
  // reading resumes at the next kind line, which yields 7.
  const std::string text = Lines({"F", "其他", "System.Int32", "基本类型", "System.Int32", "7"});
  const FuncData back = Text::Deserialize(text);
  ASSERT_EQ(back.pars.size(), 1u);
  EXPECT_EQ(back.pars[0], Value(std::int32_t{7}));
}

TEST_F(NetConvertOldTextTest, WriterRefusesWhatCannotBeReadBack) {
  // An absent value at argument level has no type of its own, so there is no type line to write.
  // Inside an array the same value is allowed, because a marker stands for it.
  EXPECT_THROW((void)Text::Serialize("F", {Value()}), ValueError);
  // A string holding the separator would come apart into two lines when read, so it is refused
  // while writing.
  EXPECT_THROW((void)Text::Serialize("F", {Value("a" + Text::Split + "b")}), TextFormatError);
}

TEST_F(NetConvertOldTextTest, MalformedTextIsReportedNotRead) {
  // Most entries are a valid call with one defect. 99999999999 is above the int32 limit of
  // 2147483647, and a count of 5 is followed by one element only. In the dictionary the keys and
  // the values each have a count of their own, 1 and 2, which cannot be paired up.
  const std::string cases[] = {
      Lines({"F", "基本类型", "System.Int32"}),                 // value line missing
      Lines({"F", "基本类型", "System.Int32", "five"}),         // does not parse
      Lines({"F", "基本类型", "System.Int32", "99999999999"}),  // out of range
      Lines({"F", "数组类型", "System.Int32[]", "-1"}),
      Lines({"F", "数组类型", "System.Int32[]", "5", Text::HasValue, "{System.Int32}*{1}"}),
      Lines({"F", "数组类型", "System.Int32[]", "1", "junk", "{System.Int32}*{1}"}),
      Lines({"F", "数组类型", "System.Int32[]", "1", Text::HasValue, "{System.String}*{a}"}),
      Lines({"F", "自定义类型", "Test.Inner", "{a}*{1}"}),  // no record end
      Lines({"F", "自定义类型", "Test.Inner", "{nope}*{1}", Text::FieldEnd}),
      Lines({"F", "枚举类型", "Test.ResKind", "Gold"}),
      Lines({"F", "基本类型", "System.String", "x"}),  // kind that does not fit the type
      Lines({"F", "泛型", "System.Collections.Generic.Dictionary`2[System.String,System.Int32]", "1", Text::HasValue,
             "{System.String}*{a}", "2", Text::HasValue, "{System.Int32}*{1}"}),
      "F" + Text::Split + "基本类型",                          // cut right after a kind line
      Lines({"F", "基本类型", "System.Int32", "5"}) + "基本",  // cut inside the next argument
      "F" + Text::Split.substr(0, 10),                         // cut inside a separator
  };
  // Catching std::runtime_error leaves open which error a case raises. An exception of an
  // unrelated type would escape the loop and fail the test through the framework. The text is
  // printed on failure, since the cases have no names.
  for (const std::string& text : cases) {
    bool failed = false;
    try {
      (void)Text::Deserialize(text);
    } catch (const std::runtime_error&) {
      failed = true;
    }
    EXPECT_TRUE(failed) << text;
  }
  // Asks for five lines from index 1 of a list of two, a range that runs past the end.
  EXPECT_THROW((void)Text::Deserialize(Text::Lines{"a", ""}, 1, 5), TextFormatError);
}

TEST_F(NetConvertOldTextTest, DecodesAlreadySplitLinesFromAnIndex) {
  const std::string text = Text::Serialize("Login", {Value("name"), Value(std::int32_t{2})});
  Text::Lines lines = Text::SplitLines(text);
  lines.insert(lines.begin(), {"noise", "more noise"});
  // The arguments are a start index and a number of lines, not an end index. Two lines were put in
  // front, so decoding starts at 2 and covers size() - 2 lines.
  const FuncData back = Text::Deserialize(lines, 2, lines.size() - 2);
  EXPECT_EQ(back.name, "Login");
  ASSERT_EQ(back.pars.size(), 2u);
  EXPECT_EQ(back.pars[0], Value("name"));
}

TEST_F(NetConvertOldTextTest, DeeplyNestedTextIsRefused) {
  // A list of general values may hold itself: 5000 levels of one-element lists.
  const std::string list = TypeRegistry::ListOf(NetConvertBase::GeneralType()).name;
  // Each pass of the loop opens a list of one element whose only element is again such a list, and
  // the final 0 closes the innermost one. The text is well formed throughout, so depth is the only
  // ground for refusing it.
  std::string text = "F" + Text::Split + Text::kGeneric + Text::Split + list + Text::Split;
  for (int i = 0; i < 5000; ++i) text += "1" + Text::Split + Text::HasValue + Text::Split + list + Text::Split;
  text += "0" + Text::Split;
  try {
    (void)Text::Deserialize(text);
    ADD_FAILURE() << "no error";
  } catch (const TextFormatError& e) {
    // The message is checked as well as the type, because another format error in this long text
    // would raise the same exception type.
    EXPECT_THAT(e.what(), HasSubstr("nested too deeply"));
  }
}

// ---- NetConvertBase -----------------------------------------------------------------------

TEST(NetConvertBase, VectorTextFormsNeedTheirPartCount) {
  // These are plain TEST cases, so the fixture's SetUp does not run and each registers the types
  // itself.
  test::Register();
  const TypeInfo& v2 = TypeOf<EVector2>();
  const Value v = NetConvertBase::StringToValue(v2, "(1.5, 2)");
  const EVector2 got = ValueAs<EVector2>(v);
  EXPECT_EQ(got.x, 1.5f);
  EXPECT_EQ(got.y, 2.0f);
  // Two kinds of failure are kept apart: a wrong number of parts gives an absent value, while the
  // right number with a part that is not a number throws, as (a, 2) does below.
  EXPECT_TRUE(NetConvertBase::StringToValue(v2, "(1, 2, 3)").IsAbsent());
  EXPECT_TRUE(NetConvertBase::StringToValue(std::string(engine_types::kVector2), " (1,2,3) ").IsAbsent());

  const auto v3 =
      ValueAs<test::EVector3>(NetConvertBase::StringToValue(std::string(engine_types::kVector3), "  (1, -2.5, 3e2) "));
  // The third part was written 3e2, so exponents are accepted, and so are spaces around the
  // parentheses.
  EXPECT_EQ(v3.z, 300.0f);
  EXPECT_EQ(v3.y, -2.5f);
  const auto q =
      ValueAs<test::EQuaternion>(NetConvertBase::StringToValue(std::string(engine_types::kQuaternion), "(0, 0, 0, 1)"));
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_TRUE(NetConvertBase::StringToValue(std::string(engine_types::kVector4), "(1, 2, 3)").IsAbsent());
  EXPECT_THROW((void)NetConvertBase::StringToValue(v2, "(a, 2)"), ValueError);
}

TEST(NetConvertBase, RectAndColourTextForms) {
  test::Register();
  // The labels in front of the numbers belong to the form and are stripped before parsing, so
  // width:3.50 gives 3.5.
  const auto r = ValueAs<test::ERect>(
      NetConvertBase::StringToValue(std::string(engine_types::kRect), "(x:1.00, y:2.00, width:3.50, height:4.00)"));
  EXPECT_EQ(r.xMin, 1.0f);
  EXPECT_EQ(r.yMin, 2.0f);
  EXPECT_EQ(r.width, 3.5f);
  EXPECT_EQ(r.height, 4.0f);
  const auto c = ValueAs<test::EColor>(
      NetConvertBase::StringToValue(std::string(engine_types::kColor), "RGBA(1.000, 0.500, 0.000, 1.000)"));
  EXPECT_EQ(c.g, 0.5f);
  EXPECT_EQ(c.a, 1.0f);
  const auto c32 = ValueAs<test::EColor32>(
      NetConvertBase::StringToValue(std::string(engine_types::kColor32), "RGBA(255, 128, 0, 7)"));
  EXPECT_EQ(c32.r, 255);
  EXPECT_EQ(c32.a, 7);
  // All four parts are present, but 256 does not fit a channel of one byte, so this throws. Three
  // parts for a colour below give an absent value instead.
  EXPECT_THROW((void)NetConvertBase::StringToValue(std::string(engine_types::kColor32), "RGBA(256, 0, 0, 0)"),
               ValueError);
  EXPECT_TRUE(NetConvertBase::StringToValue(std::string(engine_types::kColor), "RGBA(1, 1, 1)").IsAbsent());
}

TEST(NetConvertBase, PrimitivesStringsAndEnums) {
  test::Register();
  struct Case {
    const char* type;
    const char* text;
    Value expected;
  };
  // Numbers tolerate surrounding spaces and a leading plus sign, whereas a string keeps its
  // spaces. Booleans are accepted with and without a capital.
  const Case cases[] = {
      {"System.Int32", " 42 ", Value(std::int32_t{42})},
      {"System.Int32", "+7", Value(std::int32_t{7})},
      {"System.Boolean", "True", Value(true)},
      {"System.Boolean", "false", Value(false)},
      {"System.Double", "1.5E+15", Value(1.5e15)},
      {"System.Single", "-Infinity", Value(-std::numeric_limits<float>::infinity())},
      {"System.Char", "箭", Value(u'箭')},
      {"System.String", " kept as is ", Value(" kept as is ")},
      {"System.Byte", "255", Value(std::uint8_t{255})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetConvertBase::StringToValue(c.type, c.text), c.expected) << c.type << " " << c.text;
  EXPECT_THROW((void)NetConvertBase::StringToValue("System.Byte", "256"), ValueError);
  EXPECT_THROW((void)NetConvertBase::StringToValue("System.Char", "ab"), ValueError);
  // Test.Inner is a record with no form as a single text, which gives an absent value and not an
  // error.
  EXPECT_TRUE(NetConvertBase::StringToValue("Test.Inner", "x").IsAbsent());
  // Enums parse member names in the form that takes a type only.
  EXPECT_EQ(NetConvertBase::StringToValue(TypeOf<ResKind>(), "Diamon"), ToValue(ResKind::Diamon));
  EXPECT_TRUE(NetConvertBase::StringToValue("Test.ResKind", "Diamon").IsAbsent());
}

}  // namespace
}  // namespace net
