// NetConvert's JSON form of values that have no Protocol Buffers layout (UTF-16LE text), with
// the learned exclusions of members that fail.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/share/base64.h"
#include "net/share/detail/netconvert_detail.h"
#include "net/share/ndebug.h"
#include "net/share/netconvert.h"
#include "net/share/utf16.h"
#include "net/share/value_json.h"

namespace net {
namespace detail {

void WriteByteArrayJson(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  const std::size_t size = ByteArrayJsonSize(bytes.size());
  out[0] = out[size - 2] = '"';
  out[1] = out[size - 1] = 0;
  WriteBase64Utf16(bytes, out + 2);
}

}  // namespace detail
namespace {

// Deepest nesting of arrays and objects that the JSON reader accepts.
constexpr int kMaxJsonDepth = 64;

// ---- UTF-16 ---------------------------------------------------------------------------------

// UTF-8 (valid: the JSON writer replaces invalid sequences) to UTF-16LE.
Bytes ToUtf16(const std::string& s) {
  Bytes out;
  if (Utf8ToUtf16Le(s, out) != Utf16Error::None) throw SerializeError("JSON text is not valid UTF-8");
  return out;
}

// UTF-16LE to UTF-8 without a leading byte-order mark; throws on an odd length or an unpaired
// surrogate.
std::string FromUtf16(const std::uint8_t* p, std::size_t size) {
  std::string out;
  switch (Utf16LeToUtf8({p, size}, out)) {
    case Utf16Error::None: break;
    case Utf16Error::OddByteCount: throw std::runtime_error("JSON text has an odd number of bytes");
    default: throw std::runtime_error("unpaired surrogate in JSON text");
  }
  if (out.size() >= 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.erase(0, 3);
  return out;
}

// The bytes of a UTF-16LE JSON string holding only Base64 ("..."); nullopt for any other text
// (the general reader reports what is wrong with it).
std::optional<Bytes> QuotedBase64(const std::uint8_t* p, std::size_t size) {
  if (size < 4 || size % 2 != 0) return std::nullopt;
  if (p[0] != '"' || p[1] != 0 || p[size - 2] != '"' || p[size - 1] != 0) return std::nullopt;
  Bytes out;
  if (!DecodeBase64Utf16({p + 2, size - 4}, out)) return std::nullopt;
  return out;
}

// False when arrays and objects nest deeper than `limit` (checked before the document is built).
bool JsonDepthWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}
// ---- learned exclusions -------------------------------------------------------------------

JsonExclusions& Exclusions() {
  static JsonExclusions filter;
  return filter;
}

// The table a JsonExclusionScope names on this thread; nullptr outside any scope.
thread_local JsonExclusions* tScopedExclusions = nullptr;

// The process-wide exclusions of a type followed by those of the thread's scope.
std::vector<std::string> ExcludedNow(const std::string& typeName) {
  std::vector<std::string> excluded = Exclusions().Get(typeName);
  if (tScopedExclusions) {
    for (std::string& member : tScopedExclusions->Get(typeName))
      if (std::find(excluded.begin(), excluded.end(), member) == excluded.end()) excluded.push_back(std::move(member));
  }
  return excluded;
}

// Learns into the thread's scope when there is one, else into the process-wide table.
bool Learn(const std::string& typeName, const std::string& member) {
  if (!tScopedExclusions) return Exclusions().Add(typeName, member);
  const std::vector<std::string> global = Exclusions().Get(typeName);
  if (std::find(global.begin(), global.end(), member) != global.end()) return false;
  return tScopedExclusions->Add(typeName, member);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The member a JSON failure names, from the message forms the loop recognises; nullopt when the
// message names no member.
std::optional<std::string> MemberOf(const std::string& message) {
  std::string text = message;
  bool matched = false;
  auto take = [&](const char* form, std::size_t piece) {
    if (text.find(form) == std::string::npos) return;
    matched = true;
    const auto pieces = Split(text, '\'');
    if (pieces.size() >= piece) text = pieces[piece - 1];
    text = text.substr(0, text.find('.'));
  };
  take("Error setting value to '", 2);
  take("Error getting value from '", 2);
  take("Self referencing loop detected for property '", 2);
  take("Self referencing loop detected with type '", 4);
  take("Could not create an instance of type", 2);
  if (!matched) return std::nullopt;
  return text;
}

// Runs `attempt` with the type's exclusions until it succeeds, learning one more excluded
// member per failure. Gives up (nullopt) after the deadline, or at once when a failure names no
// member that could still be left out.
template <class Result, class Attempt>
std::optional<Result> WithExclusions(const TypeInfo& type, Attempt&& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(NetConvert::kJsonDeadlineSeconds);
  for (;;) {
    const std::vector<std::string> excluded = ExcludedNow(type.name);
    try {
      return attempt(excluded);
    } catch (const std::exception& e) {
      const std::string message = e.what();
      const std::optional<std::string> member = MemberOf(message);
      if (!member || !Learn(type.name, *member)) {
        NDebug::LogError(message);
        return std::nullopt;
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      NDebug::LogError(message);
    }
  }
}
}  // namespace

Bytes NetConvert::SerializeComplex(const TypeInfo& type, const Value& obj) {
  // Byte arrays (the save file travels as one) skip the JSON document: a Base64 string needs no
  // escaping.
  if (obj.kind() == ValueKind::Bytes && type.valueKind == ValueKind::Bytes) {
    Bytes out(detail::ByteArrayJsonSize(obj.AsBytes().size()));
    detail::WriteByteArrayJson(obj.AsBytes(), out.data());
    return out;
  }
  auto result = WithExclusions<Bytes>(type, [&](const std::vector<std::string>& excluded) {
    const Json json = ValueToJson(obj, excluded);
    return ToUtf16(json.dump(-1, ' ', false, Json::error_handler_t::replace));
  });
  return result ? std::move(*result) : Bytes{};
}

Value NetConvert::DeserializeComplex(const TypeInfo& type, std::span<const std::uint8_t> buffer, std::int64_t index,
                                     std::int64_t count) {
  if (!detail::RangeValid(buffer, index, count)) return Value();
  const std::uint8_t* data = buffer.data() + index;
  const auto size = static_cast<std::size_t>(count);
  if (type.valueKind == ValueKind::Bytes) {
    if (std::optional<Bytes> bytes = QuotedBase64(data, size)) return Value(std::move(*bytes));
  }
  auto result = WithExclusions<Value>(type, [&](const std::vector<std::string>& excluded) {
    const std::string text = FromUtf16(data, size);
    if (!JsonDepthWithin(text, kMaxJsonDepth)) throw SerializeError("JSON text nested too deeply");
    const Json json = Json::parse(text);  // throws on malformed text
    return ValueFromJson(type, json, excluded);
  });
  return result ? std::move(*result) : Value();
}

std::vector<std::string> NetConvert::Excluded(const std::string& typeName) { return Exclusions().Get(typeName); }

std::vector<std::string> JsonExclusions::Get(const std::string& typeName) const {
  std::lock_guard lock(mutex_);
  auto it = filter_.find(typeName);
  return it == filter_.end() ? std::vector<std::string>{} : it->second;
}

bool JsonExclusions::Add(const std::string& typeName, const std::string& member) {
  std::lock_guard lock(mutex_);
  auto& list = filter_[typeName];
  if (std::find(list.begin(), list.end(), member) != list.end()) return false;
  list.push_back(member);
  return true;
}

JsonExclusionScope::JsonExclusionScope(JsonExclusions& table) : previous_(tScopedExclusions) {
  tScopedExclusions = &table;
}

JsonExclusionScope::~JsonExclusionScope() { tScopedExclusions = previous_; }

}  // namespace net
