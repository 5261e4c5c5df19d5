/*
 * Checks that .NET-style type names resolve to shared TypeInfo entries and that malformed, unknown
 * or too deeply nested names give null. Entries are compared by address, so a lookup by name, a
 * lookup by C++ type and a registration must arrive at the same object. The registry and the
 * NDebug log are process-wide state that the tests share. For that reason the records registered
 * here carry names under Tests.Registry, and the log helper flushes before and after the action it
 * measures.
 */
#include "net/share/type_registry.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/share/maths/maths.h"
#include "net/share/ndebug.h"
#include "net/share/netconvert.h"
#include "net/share/operation.h"
#include "tests/net/share/netconvert_test_types.h"

namespace net {
namespace {

// Counts the error lines containing a given part that are logged while the action runs. The first
// flush gets rid of lines still queued from earlier work, which would otherwise be counted. The
// second waits for the action's own lines to reach the handler before the count is read. The
// handler may run on another thread, hence the mutex, and it must be unsubscribed before the
// locals it captures by reference go away.
std::size_t ErrorLinesContaining(const std::function<void()>& action, std::string_view part) {
  EXPECT_TRUE(NDebug::Flush());
  std::mutex mutex;
  std::size_t count = 0;
  const auto id = NDebug::LogErrorHandle().Subscribe([&](const std::string& line) {
    std::lock_guard lock(mutex);
    count += line.find(part) != std::string::npos;
  });
  action();
  EXPECT_TRUE(NDebug::Flush());
  NDebug::LogErrorHandle().Unsubscribe(id);
  std::lock_guard lock(mutex);
  return count;
}

TEST(TypeRegistry, ResolvesEveryNameOfTheTypeTable) {
  const std::pair<const char*, TypeKind> names[] = {
      {"System.Boolean", TypeKind::Primitive},
      {"System.Byte", TypeKind::Primitive},
      {"System.SByte", TypeKind::Primitive},
      {"System.Int16", TypeKind::Primitive},
      {"System.UInt16", TypeKind::Primitive},
      {"System.Int32", TypeKind::Primitive},
      {"System.UInt32", TypeKind::Primitive},
      {"System.Int64", TypeKind::Primitive},
      {"System.UInt64", TypeKind::Primitive},
      {"System.Single", TypeKind::Primitive},
      {"System.Double", TypeKind::Primitive},
      {"System.Char", TypeKind::Primitive},
      {"System.String", TypeKind::String},
      {"System.Byte[]", TypeKind::Array},
      {"System.Int32[]", TypeKind::Array},
      {"Net.Vector3[]", TypeKind::Array},
      {"Net.Share.OperationList", TypeKind::Contract},
      {"Net.Share.Operation", TypeKind::Contract},
      {"Net.Share.Data", TypeKind::Contract},
      {"Net.Vector2", TypeKind::Contract},
      {"Net.Vector3", TypeKind::Contract},
      {"Net.Vector4", TypeKind::Contract},
      {"Net.Quaternion", TypeKind::Contract},
      {"Net.Rect", TypeKind::Contract},
      {"Net.Color", TypeKind::Contract},
      {"Net.Color32", TypeKind::Contract},
      {"Net.Matrix3x3", TypeKind::Contract},
      {"Net.Matrix4x4", TypeKind::Contract},
      {"System.Collections.Generic.List`1[System.Int32]", TypeKind::Generic},
      {"System.Collections.Generic.Dictionary`2[System.String,Net.Vector3]", TypeKind::Generic},
  };
  for (const auto& [name, kind] : names) {
    const TypeInfo* t = TypeRegistry::GetTypeAll(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->name, name);
    EXPECT_EQ(t->kind, kind) << name;
  }
}

TEST(TypeRegistry, ComposesNamesFromTheirParts) {
  const TypeInfo* list = TypeRegistry::Find("System.Collections.Generic.List`1[Net.Share.Operation]");
  ASSERT_NE(list, nullptr);
  // Address equality, not just equal names: the composed name must lead to the very entry that the
  // C++ type uses.
  EXPECT_EQ(list, &TypeOf<List<Operation>>());
  EXPECT_EQ(list->arguments.at(0), TypeRegistry::Find("Net.Share.Operation"));

  const TypeInfo* nested = TypeRegistry::Find(
      "System.Collections.Generic.Dictionary`2[System.Int32,System.Collections.Generic.List`1["
      "System.String[]]]");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->valueKind, ValueKind::Dictionary);
  // Steps through the nesting: argument 1 of the dictionary is the list, argument 0 of the list is
  // System.String[], and the element of that is the string entry.
  EXPECT_EQ(nested->arguments.at(1)->arguments.at(0)->element, &TypeRegistry::String());

  // The last pair of brackets is the outermost array, so the element of System.Int32[][] is
  // System.Int32[] and not System.Int32.
  const TypeInfo* jagged = TypeRegistry::Find("System.Int32[][]");
  ASSERT_NE(jagged, nullptr);
  EXPECT_EQ(jagged->element, TypeRegistry::Find("System.Int32[]"));
  EXPECT_EQ(TypeRegistry::Find("System.Byte[]"), &TypeRegistry::ByteArray());
}

TEST(TypeRegistry, AcceptsAssemblyQualifiedArgumentsAndReferenceMarkers) {
  const TypeInfo* expected = &TypeOf<List<std::int32_t>>();
  // With doubled brackets each argument may carry assembly details after a comma. They play no
  // part in the result, so this spelling yields the same list entry as the short one.
  EXPECT_EQ(TypeRegistry::Find("System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                               "Version=4.0.0.0, Culture=neutral]]"),
            expected);
  // A trailing & or * is dropped, and the name resolves to the plain type beneath it.
  EXPECT_EQ(TypeRegistry::Find("System.Int32&"), &TypeRegistry::Primitive(ValueKind::Int32));
  EXPECT_EQ(TypeRegistry::Find("System.Int32*"), &TypeRegistry::Primitive(ValueKind::Int32));
}

TEST(TypeRegistry, RefusesMalformedAndUnknownNames) {
  // Besides empty and unknown names, the table covers an unknown type inside a known wrapper, an
  // argument count that does not match the number after the backtick, a missing and a surplus
  // closing bracket, and suffixes with no type before them.
  const char* names[] = {
      "",
      "No.Such.Type",
      "No.Such.Type[]",
      "System.Collections.Generic.List`1[No.Such.Type]",
      "System.Collections.Generic.List`2[System.Int32]",
      "System.Collections.Generic.List`1[System.Int32",
      "System.Collections.Generic.List`1[System.Int32]]",
      "System.Collections.Generic.HashSet`1[System.Int32]",
      "[]",
      "`",
      "System.Int32[",
  };
  for (const char* name : names) EXPECT_EQ(TypeRegistry::Find(name), nullptr) << name;
}

TEST(TypeRegistry, LimitsNameNesting) {
  std::string name = "System.Int32";
  // Exactly kMaxNameDepth array suffixes must still resolve, so the limit is inclusive.
  for (int i = 0; i < TypeRegistry::kMaxNameDepth; ++i) name += "[]";
  EXPECT_NE(TypeRegistry::Find(name), nullptr);
  // A name nested far deeper than the limit in one go is refused without exhausting the stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "System.Collections.Generic.List`1[";
  deep += "System.Int16";
  // The brackets balance and the innermost type is known, which leaves the depth as the reason for
  // the refusal.
  deep += std::string(100000, ']');
  EXPECT_EQ(TypeRegistry::Find(deep), nullptr);
}

TEST(TypeRegistry, CacheBoundsTheBytesOfLongSpellings) {
  // 8192 spellings of one list type, each padded with 2 KiB of assembly qualification (16 MiB
  // in all): every one resolves, but the cache keeps no more than its byte budget of them.
  const std::string padding(2 * 1024, 'x');
  const TypeInfo* expected = &TypeOf<List<std::int32_t>>();
  for (int i = 0; i < 8192; ++i) {
    // The number placed before the padding makes each spelling a distinct cache key, while the
    // type named stays the same.
    const std::string name = "System.Collections.Generic.List`1[[System.Int32, " + std::to_string(i) + padding + "]]";
    ASSERT_EQ(TypeRegistry::Find(name), expected);
  }
  // The budget is 1 MiB, about a sixteenth of what the loop passed in.
  EXPECT_LE(TypeRegistry::CachedNameBytes(), std::size_t{1} << 20);
}

TEST(TypeRegistry, UnknownNameLogsTheMessage) {
  EXPECT_EQ(ErrorLinesContaining([] { EXPECT_EQ(TypeRegistry::GetTypeAll("Foo.Bar"), nullptr); },
                                 "找不到类型:Foo.Bar, 类型太复杂时需要使用 NetConvertOld.AddSerializeType(type) "
                                 "添加类型后再进行系列化!"),
            1u);
  // Control characters of a peer's name do not reach the log as such.
  EXPECT_EQ(ErrorLinesContaining([] { (void)NetConvertOld::GetType("A\nB"); }, "找不到类型:A?B"), 1u);
}

TEST(TypeRegistry, AddSerializeTypeKeepsTheFirstEntry) {
  // Two unrelated C++ types compete for one name. Their fields are named differently so that the
  // surviving entry shows which registration won.
  struct First {
    std::int32_t a = 0;
  };
  struct Second {
    float b = 0;
  };
  const TypeInfo& first =
      RecordBuilder<First>("Tests.Registry.Same", TypeKind::Record).Field("a", &First::a).Register();
  const TypeInfo& second =
      RecordBuilder<Second>("Tests.Registry.Same", TypeKind::Record).Field("b", &Second::b).Register();
  // The second Register returns the existing entry instead of failing, so a caller must use the
  // returned reference and not assume its own description was stored.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(NetConvertOld::GetTypeAll("Tests.Registry.Same"), &first);
  ASSERT_EQ(first.fields.size(), 1u);
  EXPECT_EQ(first.fields[0].name, "a");
  // Registering over a built-in name does not replace it.
  TypeInfo fake;
  fake.name = "Net.Vector3";
  fake.kind = TypeKind::Record;
  // The caller gets the built-in entry back, not the fake one it passed.
  EXPECT_EQ(&NetConvertOld::AddSerializeType(fake), &TypeOf<Vector3>());
}

TEST(TypeRegistry, RecordsKeepDeclarationOrder) {
  const TypeInfo& op = TypeOf<Operation>();
  std::vector<std::string> names;
  for (const FieldInfo& f : op.fields) names.push_back(f.name);
  // The comparison is by position, so reordering, adding or removing a field of Operation fails
  // here even if the set of names looks right.
  EXPECT_EQ(names, (std::vector<std::string>{"cmd", "name", "position", "rotation", "direction", "index", "health",
                                             "buffer", "name1", "name2"}));
  EXPECT_EQ(op.FieldByName("position")->type, &TypeOf<Vector3>());
  EXPECT_EQ(op.FieldByName("buffer")->type, &TypeRegistry::ByteArray());
}

TEST(TypeRegistry, EngineTypesTravelAsJson) {
  test::Register();  // the engine's types under their own names, as the game enters them
  const TypeInfo* type = TypeRegistry::Find(std::string(engine_types::kVector3));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->kind, TypeKind::Engine);
  // Engine types are kept off the protobuf path. The round trip below then shows that the
  // components survive the other encoding.
  EXPECT_FALSE(NetConvert::UsesProtobuf(*type));
  const Bytes payload = NetConvert::Serialize("f", {ToValue(test::EVector3{1, 2, 3})});
  const auto back = ValueAs<test::EVector3>(NetConvert::Deserialize(payload).pars.at(0));
  EXPECT_EQ(back.x, 1);
  EXPECT_EQ(back.z, 3);
}

TEST(TypeRegistry, ConcurrentLookupsAndRegistrations) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 100; ++i) {
        // i % 3 puts zero, one or two markers before the brackets, for example
        // Net.Share.Operation&&[] when i is 2. All three spellings must resolve whatever the other
        // threads are doing.
        const std::string name = "Net.Share.Operation" + std::string(i % 3, '&') + "[]";
        if (!TypeRegistry::Find(name)) ++failures;
        TypeInfo info;
        info.name = "Tests.Registry.Concurrent" + std::to_string(i);
        info.kind = TypeKind::Record;
        // All eight threads register the same 100 names, so most calls find the name taken. The
        // returned entry must carry the requested name whichever thread came first.
        if (NetConvertOld::AddSerializeType(info).name != info.name) ++failures;
        // The name may belong to a step that no thread has reached yet, so null is not a failure.
        // Once an entry is visible, though, it must be complete, with its kind already set.
        if (TypeRegistry::Find("Tests.Registry.Concurrent" + std::to_string((i + t) % 100)) &&
            TypeRegistry::Find("Tests.Registry.Concurrent" + std::to_string((i + t) % 100))->kind != TypeKind::Record)
          ++failures;
      }
    });
  // The joins must come before the counter is read, and before the locals captured by the threads
  // are destroyed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace net
