/*
 * Gives the serializer tests a fixed set of C++ types together with their registry entries.
 * Register() ties each member pointer to the name under which the serializers see it, and
 * SampleOuter() then supplies a filled record to convert. Call Register() before converting any of
 * these types, since the registry learns of them only there.
 */
#pragma once
// Records, an enum and stand-ins for the engine's base value types, shared by the binary and
// text serializer tests. Register() enters them once per process.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/share/netconvert_binary.h"
#include "net/share/type_registry.h"
#include "net/share/value.h"

namespace net::test {

// The engine's value types as the code linking the engine enters them.
struct EVector2 {
  float x = 0, y = 0;
};
struct EVector3 {
  float x = 0, y = 0, z = 0;
};
struct EVector4 {
  float x = 0, y = 0, z = 0, w = 0;
};
// The default is all zeros, not the identity rotation, which would need w = 1.
struct EQuaternion {
  float x = 0, y = 0, z = 0, w = 0;
};
// Registered under the names x, y, width and height, so the first two differ from the C++ members.
struct ERect {
  float xMin = 0, yMin = 0, width = 0, height = 0;
};
struct EColor {
  float r = 0, g = 0, b = 0, a = 0;
};
struct EColor32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// None is -1 and Money is 0, so a zeroed value means Money, and the enum needs a signed encoding.
enum class ResKind : std::int32_t { None = -1, Money = 0, Diamon = 1, KillNum = 2 };
// 200 does not fit in a signed byte, where it would read as -56, so this shows whether the
// unsigned base type is respected.
enum class Tiny : std::uint8_t { Zero = 0, Big = 200 };

struct Inner {
  std::int32_t a = 0;
  std::string s;
};

// Only fields whose type the binary registry does not know.
struct Holder {
  Inner inner;
};

// First field absent when the text is unset.
struct Sparse {
  std::optional<std::string> text;
  std::int32_t n = 0;
};

// Mixes scalars, an enum, an optional, nested records, containers and raw bytes, so one conversion
// passes through many type kinds. A new member must also be added to Register() and, to be
// exercised, to SampleOuter().
struct Outer {
  std::int32_t id = 0;
  ResKind kind = ResKind::None;
  std::optional<std::string> title;
  double score = 0;
  Inner inner;
  List<std::int32_t> numbers;
  std::map<std::string, std::int32_t> counts;
  std::vector<std::string> names;
  List<Inner> inners;
  EVector2 where;
  bool flag = false;
  char16_t letter = u'a';
  Bytes blob;
};

// An engine type with nested content, for whole calls.
struct EPayload {
  std::int32_t level = 0;
  Outer outer;
};

inline void Register() {
  // The initializer of a local static runs once, even with concurrent callers, and because the
  // function is inline, all test files in one program share that static. Repeated calls therefore
  // cost nothing and cannot register a type twice.
  static const bool done = [] {
    RecordBuilder<EVector2>(std::string(engine_types::kVector2), TypeKind::Engine, true)
        .Field("x", &EVector2::x)
        .Field("y", &EVector2::y)
        .Register();
    RecordBuilder<EVector3>(std::string(engine_types::kVector3), TypeKind::Engine, true)
        .Field("x", &EVector3::x)
        .Field("y", &EVector3::y)
        .Field("z", &EVector3::z)
        .Register();
    RecordBuilder<EVector4>(std::string(engine_types::kVector4), TypeKind::Engine, true)
        .Field("x", &EVector4::x)
        .Field("y", &EVector4::y)
        .Field("z", &EVector4::z)
        .Field("w", &EVector4::w)
        .Register();
    RecordBuilder<EQuaternion>(std::string(engine_types::kQuaternion), TypeKind::Engine, true)
        .Field("x", &EQuaternion::x)
        .Field("y", &EQuaternion::y)
        .Field("z", &EQuaternion::z)
        .Field("w", &EQuaternion::w)
        .Register();
    // The registered names are what ends up in named output, so xMin and yMin appear as x and y.
    RecordBuilder<ERect>(std::string(engine_types::kRect), TypeKind::Engine, true)
        .Field("x", &ERect::xMin)
        .Field("y", &ERect::yMin)
        .Field("width", &ERect::width)
        .Field("height", &ERect::height)
        .Register();
    RecordBuilder<EColor>(std::string(engine_types::kColor), TypeKind::Engine, true)
        .Field("r", &EColor::r)
        .Field("g", &EColor::g)
        .Field("b", &EColor::b)
        .Field("a", &EColor::a)
        .Register();
    RecordBuilder<EColor32>(std::string(engine_types::kColor32), TypeKind::Engine, true)
        .Field("r", &EColor32::r)
        .Field("g", &EColor32::g)
        .Field("b", &EColor32::b)
        .Field("a", &EColor32::a)
        .Register();
    // The names and numbers are listed by hand and must be kept in step with the enum
    // declarations.
    TypeRegistry::AddEnum<ResKind>("Test.ResKind", {{"None", -1}, {"Money", 0}, {"Diamon", 1}, {"KillNum", 2}});
    TypeRegistry::AddEnum<Tiny>("Test.Tiny", {{"Zero", 0}, {"Big", 200}});
    RecordBuilder<Inner>("Test.Inner", TypeKind::Record).Field("a", &Inner::a).Field("s", &Inner::s).Register();
    RecordBuilder<Holder>("Test.Holder", TypeKind::Record).Field("inner", &Holder::inner).Register();
    RecordBuilder<Sparse>("Test.Sparse", TypeKind::Record)
        .Field("text", &Sparse::text)
        .Field("n", &Sparse::n)
        .Register();
    // Entered after Inner, ResKind and EVector2, which its fields use.
    RecordBuilder<Outer>("Test.Outer", TypeKind::Record)
        .Field("id", &Outer::id)
        .Field("kind", &Outer::kind)
        .Field("title", &Outer::title)
        .Field("score", &Outer::score)
        .Field("inner", &Outer::inner)
        .Field("numbers", &Outer::numbers)
        .Field("counts", &Outer::counts)
        .Field("names", &Outer::names)
        .Field("inners", &Outer::inners)
        .Field("where", &Outer::where)
        .Field("flag", &Outer::flag)
        .Field("letter", &Outer::letter)
        .Field("blob", &Outer::blob)
        .Register();
    // Has the Engine kind like the vectors above, but without the extra true argument they pass.
    RecordBuilder<EPayload>("Engine.Payload", TypeKind::Engine)
        .Field("level", &EPayload::level)
        .Field("outer", &EPayload::outer)
        .Register();
    return true;
  }();
  (void)done;
}

// Defined in the same namespace as Inner so that argument-dependent lookup finds it from test
// macros and standard containers.
inline bool operator==(const Inner& a, const Inner& b) { return a.a == b.a && a.s == b.s; }

// A full Outer with every kind of member filled.
inline Outer SampleOuter() {
  Outer o;
  o.id = 42;
  o.kind = ResKind::None;
  o.title = "标题 title";
  o.score = -2.5;
  o.inner = {7, "inner"};
  o.numbers = {1, -2, 300000};
  o.counts = {{"gold", 10}, {"钻石", -3}};
  o.names = {"a", "", "长名字"};
  o.inners = {Inner{1, "x"}, Inner{2, "y"}};
  o.where = {1.5f, -2.0f};
  o.flag = true;
  o.letter = u'箭';
  o.blob = {0, 1, 255};
  return o;
}

}  // namespace net::test
