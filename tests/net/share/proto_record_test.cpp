// The direct member forms of contract records against the walk through Values that they
// replace: same bytes written, same values read, same refusals of malformed data.

#include "net/share/proto_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/share/detail/proto_value.h"
#include "net/share/maths/maths.h"
#include "net/share/operation.h"
#include "net/share/serialize_error.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

using detail::RecordPath;

enum class Mood : std::int16_t { Low = -2, Calm = 0, High = 3 };

// One member of every kind that has a direct form.
struct Sample {
  bool flag = false;
  std::int8_t tiny = 0;
  std::uint16_t word = 0;
  std::int32_t count = 0;
  std::uint64_t big = 0;
  double ratio = 0;
  char16_t letter = 0;
  Mood mood = Mood::Calm;
  std::string title;
  Bytes blob;
  std::optional<std::string> note;
  std::optional<Bytes> extra;
  List<std::int32_t> numbers;
  std::vector<float> weights;
  List<Vector3> points;
  std::vector<std::string> tags = {"default"};  // replaced by what is read, not appended to
  Vector3 origin;
  float scale = 0;  // reached through a property
};

// A dictionary member has no direct form: the record goes through Values.
struct WithMap {
  std::int32_t id = 0;
  std::map<std::int32_t, std::int32_t> table;
};

void Register() {
  static const bool done = [] {
    TypeRegistry::AddEnum<Mood>("Tests.ProtoRecord.Mood", {{"Low", -2}, {"Calm", 0}, {"High", 3}});
    RecordBuilder<Sample>("Tests.ProtoRecord.Sample", TypeKind::Contract)
        .Field("flag", &Sample::flag)
        .Field("tiny", &Sample::tiny)
        .Field("word", &Sample::word)
        .Field("count", &Sample::count)
        .Field("big", &Sample::big)
        .Field("ratio", &Sample::ratio)
        .Field("letter", &Sample::letter)
        .Field("mood", &Sample::mood)
        .Field("title", &Sample::title)
        .Field("blob", &Sample::blob)
        .Field("note", &Sample::note)
        .Field("extra", &Sample::extra)
        .Field("numbers", &Sample::numbers)
        .Field("weights", &Sample::weights)
        .Field("points", &Sample::points)
        .Field("tags", &Sample::tags)
        .Field("origin", &Sample::origin)
        .Property<float>(
            "Scale", [](const Sample& s) { return s.scale; }, [](Sample& s, float v) { s.scale = v; })
        .Register();
    RecordBuilder<WithMap>("Tests.ProtoRecord.WithMap", TypeKind::Contract)
        .Field("id", &WithMap::id)
        .Field("table", &WithMap::table)
        .Register();
    return true;
  }();
  (void)done;
}

Bytes Write(const Value& v, RecordPath path) {
  ProtoWriter out;
  detail::WriteProtoRoot(out, v, path);
  return out.Take();
}

// What a path reads from `bytes`, written again through Values (so NaN compares too), or the
// fact that it refused them.
std::optional<Bytes> ReadBack(const TypeInfo& type, const Bytes& bytes, RecordPath path) {
  try {
    return Write(detail::ReadProtoRoot(type, bytes, path), RecordPath::Values);
  } catch (const SerializeError&) {
    return std::nullopt;
  }
}

Sample FullSample() {
  Sample s;
  s.flag = true;
  s.tiny = -5;
  s.word = 65535;
  s.count = std::numeric_limits<std::int32_t>::min();
  s.big = std::numeric_limits<std::uint64_t>::max();
  s.ratio = -0.125;
  s.letter = u'箭';
  s.mood = Mood::Low;
  s.title = "弓";
  s.blob = {0, 1, 255};
  s.note = "";
  s.extra = Bytes{};
  s.numbers = {0, -1, 300};
  s.weights = {0.0f, -0.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()};
  s.points = {Vector3(), Vector3(1, -2, 3)};
  s.tags = {"", "a"};
  s.origin = Vector3(0, 0, -0.0f);
  s.scale = 2.5f;
  return s;
}

OperationList SampleOperations() {
  OperationList list(-9, {});
  list.Add(Operation());
  Operation full(255, "名字", Vector3(0, -1, 0), Vector3(4, 5, 6), Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
  full.index = -7;
  full.health = std::numeric_limits<float>::infinity();
  full.buffer = std::nullopt;
  full.name1 = "";
  full.name2 = std::string(200, 'x');  // a length of two bytes
  list.Add(full);
  Operation empty(3, Bytes{});
  list.Add(empty);
  return list;
}

Color HexColor() {
  Color c(0.25f, 0.5f, 0.75f, 1.0f);
  c.hex = "#4080C0";
  return c;
}

// Values of every record with direct forms, and of some without.
std::vector<Value> Samples() {
  Register();
  return {ToValue(FullSample()),
          ToValue(Sample()),
          ToValue(SampleOperations()),
          ToValue(OperationList()),
          ToValue(Operation(7)),
          ToValue(Vector2(1.5f, -2)),
          ToValue(Vector4(1, 2, 3, 4)),
          ToValue(Quaternion()),
          ToValue(Rect(1, 2, 30, 40)),
          ToValue(HexColor()),
          ToValue(Color32(1, 2, 3, 0)),
          ToValue(Matrix4x4::identity()),
          ToValue(Data("System.Int32", {8, 1})),
          ToValue(WithMap{4, {{1, 2}}})};
}

TEST(ProtoRecord, DirectFormsCoverTheFrameworkRecords) {
  Register();
  for (const char* name : {"Net.Share.OperationList", "Net.Share.Operation", "Net.Vector3", "Net.Quaternion",
                           "Net.Rect", "Net.Color", "Net.Share.Data", "Tests.ProtoRecord.Sample"})
    EXPECT_TRUE(TypeRegistry::Find(name)->protoDirect) << name;
  // Repeated properties and dictionaries have no direct form.
  EXPECT_FALSE(TypeRegistry::Find("Net.Matrix3x3")->protoDirect);
  EXPECT_FALSE(TypeRegistry::Find("Tests.ProtoRecord.WithMap")->protoDirect);
}

TEST(ProtoRecord, ARecordMarkedDirectWithoutTheFormsIsRefused) {
  TypeInfo info = *TypeRegistry::Find("Net.Matrix3x3");
  info.name = "Tests.ProtoRecord.NotDirect";
  info.protoDirect = true;
  EXPECT_THROW(TypeRegistry::AddSerializeType(info), ValueError);
}

TEST(ProtoRecord, WritesTheBytesOfTheValueWalk) {
  for (const Value& v : Samples())
    EXPECT_EQ(Write(v, RecordPath::Direct), Write(v, RecordPath::Values)) << v.TypeName();
}

TEST(ProtoRecord, LongSubMessagesTakeWiderLengths) {
  OperationList list;
  for (const std::size_t size : {100, 200, 20000}) list.Add(Operation(1, Bytes(size, 7)));  // 1-, 2- and 3-byte lengths
  const Value v = ToValue(list);
  const Bytes bytes = Write(v, RecordPath::Direct);
  EXPECT_EQ(bytes, Write(v, RecordPath::Values));
  EXPECT_EQ(ValueAs<OperationList>(detail::ReadProtoRoot(TypeOf<OperationList>(), bytes)), list);
}

TEST(ProtoRecord, ReadsWhatTheValueWalkReads) {
  for (const Value& v : Samples()) {
    const Bytes bytes = Write(v, RecordPath::Values);
    const std::optional<Bytes> direct = ReadBack(*v.type(), bytes, RecordPath::Direct);
    ASSERT_TRUE(direct.has_value()) << v.TypeName();
    EXPECT_EQ(direct, ReadBack(*v.type(), bytes, RecordPath::Values)) << v.TypeName();
  }
}

// Every cut and many one-byte changes of every sample: both paths refuse, or both read the same.
TEST(ProtoRecord, AgreesWithTheValueWalkOnDamagedData) {
  for (const Value& v : Samples()) {
    const Bytes bytes = Write(v, RecordPath::Values);
    const TypeInfo& type = *v.type();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_EQ(ReadBack(type, part, RecordPath::Direct), ReadBack(type, part, RecordPath::Values))
          << v.TypeName() << " cut at " << cut;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (const std::uint8_t b : {0x00, 0x02, 0x05, 0x08, 0x0A, 0x12, 0x7F, 0x80, 0xFF}) {
        Bytes changed = bytes;
        changed[at] = b;
        EXPECT_EQ(ReadBack(type, changed, RecordPath::Direct), ReadBack(type, changed, RecordPath::Values))
            << v.TypeName() << " byte " << at << " set to " << int(b);
      }
    }
  }
}

TEST(ProtoRecord, RepeatedOccurrencesReadAsTheValueWalkReadsThem) {
  Register();
  const TypeInfo& sample = TypeOf<Sample>();
  const TypeInfo& list = TypeOf<OperationList>();
  const std::vector<std::pair<const TypeInfo*, Bytes>> cases = {
      {&sample, {0x20, 0x01, 0x20, 0x02}},                          // a number twice: the last wins
      {&sample, {0x52, 0x04, 0x00, 0x7F, 0x80, 0x01, 0x50, 0x05}},  // numbers packed, then one more
      {&sample, {0x8A, 0x01, 0x04, 0x00, 0x00, 0xC0, 0x3F}},        // packed floats
      {&sample, {0x52, 0x02, 0x01}},                                // a packed run cut short
      {&sample,
       {0x5A, 0x05, 0x0D, 0x00, 0x00, 0x80, 0x3F, 0x5A, 0x05, 0x15, 0x00, 0x00, 0x80,
        0x3F}},                                                   // origin twice: replaced, not merged
      {&sample, {0x50, 0x01, 0x20, 0x02, 0x50, 0x03}},            // a list interleaved with a number
      {&list, {0x12, 0x00, 0x08, 0x05, 0x12, 0x02, 0x10, 0x01}},  // operations around the frame
      {&list, {0x12, 0x03, 0x10, 0x01}},                          // a sub-message longer than the rest
      {&list, {0x12, 0x02, 0x10, 0x01, 0x00}},                    // field number 0
      {&list, {0x10, 0x01}},                                      // operations as a varint
  };
  for (const auto& [type, bytes] : cases)
    EXPECT_EQ(ReadBack(*type, bytes, RecordPath::Direct), ReadBack(*type, bytes, RecordPath::Values))
        << type->name << " case of " << bytes.size() << " bytes";
}

TEST(ProtoRecord, FuncDataStillCannotBeWritten) {
  EXPECT_THROW(Write(ToValue(FuncData("f", {})), RecordPath::Direct), SerializeError);
}

}  // namespace
}  // namespace net
