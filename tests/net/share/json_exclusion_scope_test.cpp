// JsonExclusionScope: what decoding learns inside a scope stays in the scope's table.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "net/share/netconvert.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

// A record whose `strict` member refuses every value on reading.
struct Picky {
  std::int32_t a = 0;
  std::int32_t strict = 0;
};

const TypeInfo& PickyType() {
  static const TypeInfo& type = RecordBuilder<Picky>("Tests.JsonExclusionScope.Picky", TypeKind::Record)
                                    .Field("a", &Picky::a)
                                    .Property<std::int32_t>(
                                        "strict", [](const Picky& p) { return p.strict; },
                                        [](Picky&, std::int32_t) { throw std::runtime_error("refused"); })
                                    .Register();
  return type;
}

Bytes Utf16(std::string_view s) {
  Bytes out;
  for (char c : s) out.push_back(static_cast<std::uint8_t>(c)), out.push_back(0);
  return out;
}

TEST(JsonExclusionScope, LearningInsideAScopeStaysInItsTable) {
  const TypeInfo& type = PickyType();
  const Bytes text = Utf16(R"({"a":2,"strict":3})");
  JsonExclusions peer;
  {
    JsonExclusionScope scope(peer);
    const Value read = NetConvert::DeserializeComplex(type, text, 0, std::int64_t(text.size()));
    EXPECT_EQ(ValueAs<Picky>(read).a, 2);
  }
  EXPECT_EQ(peer.Get(type.name), std::vector<std::string>{"strict"});
  EXPECT_TRUE(NetConvert::Excluded(type.name).empty());
  // A second peer starts from the process-wide table, which learned nothing.
  JsonExclusions other;
  JsonExclusionScope scope(other);
  (void)NetConvert::DeserializeComplex(type, text, 0, std::int64_t(text.size()));
  EXPECT_EQ(other.Get(type.name), std::vector<std::string>{"strict"});
  EXPECT_TRUE(NetConvert::Excluded(type.name).empty());
}

}  // namespace
}  // namespace net
