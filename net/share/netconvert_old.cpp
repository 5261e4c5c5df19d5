/*
 * Turns a call into separator-delimited text and rebuilds the call from it. Writing walks a Value
 * recursively, picks the layout by type kind and appends straight to the output string. Reading
 * splits the text into lines first, then moves a cursor forward over them while the type registry
 * resolves the names it meets. The two recursions mirror each other, so a line added, dropped or
 * reordered on one side needs the same change on the other. Both count nesting and throw past a
 * fixed depth.
 */
#include "net/share/netconvert_old.h"

#include <charconv>
#include <limits>

#include "net/share/detail/store_call.h"

namespace net {
namespace {

using Text = NetConvertOldText;

[[noreturn]] void Fail(const std::string& text) { throw TextFormatError(text); }

// The name decides here, while Reader::Generic goes by the number of type arguments. Both tests
// have to agree for a generic type, or its text is written in one layout and read in the other.
bool IsDictionary(const TypeInfo& type) { return type.name.find("Dictionary") != std::string::npos; }

constexpr std::string_view kPairSplit = "}*{";

// A pair line "{first}*{second}": the first part never holds "}*{", so the line splits at the
// first occurrence and the second part keeps any "}*{" of its own.
bool SplitPair(std::string_view line, std::string_view& first, std::string_view& second) {
  if (line.size() < 2 || line.front() != '{' || line.back() != '}') return false;
  // "{hp}*{a}*{b}" has the inner text "hp}*{a}*{b", giving "hp" and "a}*{b"; "{}*{}" gives two
  // empty parts. Both results are views into line and last only as long as its storage.
  const std::string_view inner = line.substr(1, line.size() - 2);
  const std::size_t at = inner.find(kPairSplit);
  if (at == std::string_view::npos) return false;
  first = inner.substr(0, at);
  second = inner.substr(at + kPairSplit.size());
  return true;
}

// ---- writer -------------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Line(std::string_view s) {
    // Nothing is escaped, so an embedded separator would be read as a line break and shift the
    // lines after it.
    if (s.find(Text::Split) != std::string_view::npos) Fail("a text holding the line separator cannot be written");
    Text::AppendLine(out_, s);
  }
  void Pair(std::string_view a, std::string_view b) {
    // Checking the parts separately is enough: the separator holds no brace, so it cannot form
    // across a join.
    if (a.find(Text::Split) != std::string_view::npos || b.find(Text::Split) != std::string_view::npos)
      Fail("a text holding the line separator cannot be written");
    Text::AppendLine(out_, a, b);
  }

  void Argument(const Value& par, std::size_t number) {
    // Arguments have no null marker, unlike array elements, so an absent one has no written form.
    if (par.IsAbsent()) throw ValueError("argument " + std::to_string(number) + " is absent");
    const TypeInfo& type = *par.type();
    switch (type.kind) {
      case TypeKind::Primitive: Line(Text::kPrimitive), Line(type.name), Line(NetConvertBase::ValueText(par)); return;
      case TypeKind::Enum: Line(Text::kEnum), Line(type.name), Line(NetConvertBase::ValueText(par)); return;
      case TypeKind::Array: Line(Text::kArray), Line(type.name), Array(par); return;
      case TypeKind::String: Line(Text::kString), Line(type.name), Line(par.AsString()); return;
      case TypeKind::Generic: Line(Text::kGeneric), Line(type.name), Generic(par, type); return;
      default: Line(Text::kRecord), Line(type.name), Object(type, par);
    }
  }

  void Array(const Value& array) {
    Enter();
    // Raw bytes use the same layout as other elements: 7 and 255 give "2", HasValue,
    // "{System.Byte}*{7}", HasValue, "{System.Byte}*{255}".
    if (array.kind() == ValueKind::Bytes) {
      const Bytes& bytes = array.AsBytes();
      Line(std::to_string(bytes.size()));
      for (std::uint8_t b : bytes) {
        Line(Text::HasValue);
        Pair("System.Byte", std::to_string(b));
      }
    } else {
      const Value::Items& items = array.AsItems();
      Line(std::to_string(items.size()));
      for (const Value& item : items) Element(item);
    }
    Leave();
  }

  void Element(const Value& item) {
    if (item.IsAbsent()) {
      Line(Text::NullValue);
      return;
    }
    Line(Text::HasValue);
    // The element's own type is written, not the array's declared one, so an array of the general
    // type can hold mixed values.
    const TypeInfo& type = *item.type();
    switch (type.kind) {
      case TypeKind::Primitive:
      case TypeKind::Enum: Pair(type.name, NetConvertBase::ValueText(item)); return;
      case TypeKind::String: Pair(type.name, item.AsString()); return;
      case TypeKind::Array:
        // The count appears here and again as the first line of the block; Reader::Element rejects
        // the text when the two differ.
        Pair(type.name,
             std::to_string(item.kind() == ValueKind::Bytes ? item.AsBytes().size() : item.AsItems().size()));
        Array(item);
        return;
      case TypeKind::Generic: Line(type.name), Generic(item, type); return;
      default: Line(type.name), Object(type, item);
    }
  }

  void Generic(const Value& value, const TypeInfo& type) {
    if (!IsDictionary(type)) {
      Array(value);
      return;
    }
    Enter();
    const Value::Pairs& pairs = value.AsPairs();
    Line(std::to_string(pairs.size()));
    // Keys and values go out as two counted blocks, not interleaved. For {1: "a", 2: "b"} the
    // order is 2, keys 1 and 2, then 2, values "a" and "b".
    for (const auto& pair : pairs) Element(pair.first);
    Line(std::to_string(pairs.size()));
    for (const auto& pair : pairs) Element(pair.second);
    Leave();
  }

  void Object(const TypeInfo& type, const Value& target) {
    // Reader::Object makes the same test before taking a line, so both sides skip the block and
    // stay aligned.
    if (!type.create) return;
    Enter();
    const std::any& record = target.AsRecord();
    for (const FieldInfo& field : type.fields) {
      const Value v = field.get(record);
      // When the record is read back, an omitted field keeps the value type.create() gave it.
      if (v.IsAbsent()) continue;
      const TypeInfo& declared = *field.type;
      // The declared type picks the layout because, arrays aside, the field line carries no type;
      // the reader has only the same declaration to go by.
      switch (declared.kind) {
        case TypeKind::Primitive:
        case TypeKind::Enum: Pair(field.name, NetConvertBase::ValueText(v)); break;
        case TypeKind::String: Pair(field.name, v.AsString()); break;
        case TypeKind::Array: Pair(field.name, declared.name), Array(v); break;
        case TypeKind::Generic: Line(field.name), Generic(v, declared); break;
        default: Line(field.name), Object(declared, v);
      }
    }
    // No field count is written, so this marker is what ends the reader's field loop, even for a
    // record with no present fields.
    Line(Text::FieldEnd);
    Leave();
  }

 private:
  void Enter() {
    // With a limit of 64, the 64th nested block passes and the 65th throws. A throw skips Leave,
    // but the functions here drop the writer as the exception leaves them.
    if (++depth_ > Text::kMaxDepth) Fail("value nested too deeply");
  }
  void Leave() { --depth_; }

  std::string& out_;
  int depth_ = 0;
};

// ---- reader -------------------------------------------------------------------------------

class Reader {
 public:
  // pos can start beyond end: a range of a single piece at index 0 gives 1 and 0. The end tests
  // therefore use >= and not equality.
  Reader(const Text::Lines& lines, std::size_t pos, std::size_t end)
      : lines_(lines), pos_(pos), end_(end < lines.size() ? end : lines.size()) {}

  [[nodiscard]] std::size_t Pos() const { return pos_; }
  [[nodiscard]] bool AtEnd() const { return pos_ >= end_; }

  const std::string& Next(const char* what) {
    if (pos_ >= end_)
      Fail(std::string("text ends where ") + what + " was expected (line " + std::to_string(pos_) + ")");
    return lines_[pos_++];
  }

  // A count line; each counted element takes at least one more line.
  std::size_t Count() {
    const std::size_t at = pos_;
    const std::string& line = Next("a count line");
    std::int64_t n = -1;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    // The whole line must be consumed: "12" passes, while "-1", "+5", "5x" and an empty line fail.
    if (ec != std::errc() || end != line.data() + line.size() || n < 0 || n > std::numeric_limits<std::int32_t>::max())
      Fail("line " + std::to_string(at) + " is not a count: '" + line + "'");
    // Checked before callers size a vector from the count: with 3 lines left, "5" is refused. Next
    // has succeeded by now, so pos_ is not past end_ and the subtraction cannot wrap.
    if (static_cast<std::size_t>(n) > end_ - pos_)
      Fail("count " + line + " on line " + std::to_string(at) + " exceeds the lines left");
    return static_cast<std::size_t>(n);
  }

  Value NewArray(const TypeInfo& element) {
    Enter();
    std::vector<Value> items(Count());
    Elements(element, items);
    Leave();
    return Value::Array(TypeRegistry::ArrayOf(element), std::move(items));
  }

  void Elements(const TypeInfo& element, std::vector<Value>& items) {
    // Types are compared by address, here and below, which relies on one TypeInfo object per type.
    // The general type skips the check, so its elements may differ in type.
    const bool general = &element == &NetConvertBase::GeneralType();
    for (Value& slot : items) {
      const std::size_t at = pos_;
      const std::string& flag = Next("an element marker");
      if (flag == Text::NullValue) {
        slot = Value();
        continue;
      }
      if (flag != Text::HasValue) Fail("line " + std::to_string(at) + " is not an element marker");
      slot = Element();
      if (!general && slot.type() != &element)
        Fail("element of type [" + slot.TypeName() + "] in an array of [" + element.name + "]");
    }
  }

  Value Element() {
    const std::size_t at = pos_;
    const std::string& line = Next("an element");
    std::string_view typeName, text;
    const bool pair = SplitPair(line, typeName, text);
    // "{System.Int32}*{5}" splits into a type name and a text. A line that is not a pair is taken
    // whole as the name of a generic or record type.
    if (!pair) typeName = line;
    const TypeInfo* type = TypeRegistry::GetTypeAll(typeName);
    if (!type) Fail("unknown element type on line " + std::to_string(at));
    switch (type->kind) {
      case TypeKind::Primitive:
      case TypeKind::Enum:
      case TypeKind::String:
        if (!pair) Fail("line " + std::to_string(at) + " is not a pair line");
        return NetConvertBase::StringToValue(*type, text);
      case TypeKind::Array: {
        if (!pair || !type->element) Fail("line " + std::to_string(at) + " is not an array element");
        const std::size_t before = pos_;
        Value array = NewArray(*type->element);
        // The counts are compared as text, so "3" matches three items and "03" does not. NewArray
        // has already consumed the line at before, so lines_[before] is in range.
        if (std::to_string(ItemCount(array)) != text)
          Fail("array element on line " + std::to_string(at) + " counts " + std::string(text) + ", its block " +
               lines_[before]);
        return array;
      }
      case TypeKind::Generic:
        if (pair) Fail("line " + std::to_string(at) + " should name a type");
        return Generic(*type);
      default:
        if (pair) Fail("line " + std::to_string(at) + " should name a type");
        return Object(*type);
    }
  }

  Value Generic(const TypeInfo& type) {
    if (type.arguments.size() == 2) {
      Enter();
      const std::size_t n = Count();
      std::vector<Value> keys(n);
      Elements(*type.arguments[0], keys);
      // Taken before Count moves the cursor, so the error names the count line. Equal counts let
      // the loop below pair key i with value i without a bounds check.
      const std::size_t at = pos_;
      if (Count() != n) Fail("dictionary values on line " + std::to_string(at) + " do not match its keys");
      std::vector<Value> values(n);
      Elements(*type.arguments[1], values);
      Value::Pairs pairs;
      pairs.reserve(n);
      for (std::size_t i = 0; i < n; ++i) pairs.emplace_back(std::move(keys[i]), std::move(values[i]));
      Leave();
      return Value::Dictionary(type, std::move(pairs));
    }
    if (type.arguments.size() != 1) Fail("type [" + type.name + "] is neither a list nor a dictionary");
    Enter();
    std::vector<Value> items(Count());
    Elements(*type.arguments[0], items);
    Leave();
    return Value::List(type, std::move(items));
  }

  Value Object(const TypeInfo& type) {
    if (!type.create) return Value();
    if (!type.IsRecord()) Fail("type [" + type.name + "] is not a record");
    Enter();
    std::any record = type.create();
    while (true) {
      const std::size_t at = pos_;
      const std::string& line = Next("a field or the record end");
      if (line == Text::FieldEnd) break;
      std::string_view name, text;
      const bool pair = SplitPair(line, name, text);
      if (!pair) name = line;
      const FieldInfo* field = type.FieldByName(name);
      if (!field)
        Fail("[" + type.name + "] has no field '" + std::string(name) + "' (line " + std::to_string(at) + ")");
      const TypeInfo& declared = *field->type;
      Value v;
      switch (declared.kind) {
        case TypeKind::Primitive:
        case TypeKind::Enum:
        case TypeKind::String:
          if (!pair) Fail("line " + std::to_string(at) + " is not a pair line");
          v = NetConvertBase::StringToValue(declared, text);
          break;
        case TypeKind::Array:
          // The second half of the pair is not used here; the field's declaration supplies the
          // element type.
          if (!pair || !declared.element) Fail("line " + std::to_string(at) + " is not an array field");
          v = NewArray(*declared.element);
          break;
        case TypeKind::Generic:
          if (pair) Fail("line " + std::to_string(at) + " should name a field");
          v = Generic(declared);
          break;
        default:
          if (pair) Fail("line " + std::to_string(at) + " should name a field");
          v = Object(declared);
      }
      // A nested record type that cannot be created yields an absent value, and the field then
      // keeps what create() gave it.
      if (!v.IsAbsent()) field->set(record, v);
    }
    Leave();
    return Value::Record(type, std::move(record));
  }

 private:
  static std::size_t ItemCount(const Value& array) {
    return array.kind() == ValueKind::Bytes ? array.AsBytes().size() : array.AsItems().size();
  }
  void Enter() {
    if (++depth_ > Text::kMaxDepth) Fail("value nested too deeply");
  }
  void Leave() { --depth_; }

  const Text::Lines& lines_;
  std::size_t pos_;
  std::size_t end_;
  int depth_ = 0;
};

// Runs before the body is read, so a kind line that disagrees with the registered type stops the
// walk before, for example, an array's element type is dereferenced.
void RequireKind(const TypeInfo& type, bool ok, const std::string& kindLine) {
  if (!ok) Fail("type [" + type.name + "] does not fit the kind line " + kindLine);
}

}  // namespace

std::string NetConvertOldText::Serialize(const std::optional<std::string>& funcName, const std::vector<Value>& pars) {
  std::string out;
  Writer writer(out);
  // An absent name and an empty one give the same empty first line, and reading it yields an empty
  // name, not an absent one.
  writer.Line(funcName.value_or(""));
  for (std::size_t i = 0; i < pars.size(); ++i) writer.Argument(pars[i], i + 1);
  return out;
}

std::string NetConvertOldText::Serialize(const std::vector<Value>& pars) { return Serialize(std::string(), pars); }

NetConvertOldText::Lines NetConvertOldText::SplitLines(std::string_view text) {
  Lines lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(Split, start);
    if (at == std::string_view::npos) {
      // A text without a separator still gives one piece, and "a" + Split gives "a" and "". The
      // result is therefore never empty, which SplitWholeCall needs for back().
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, at - start));
    start = at + Split.size();
  }
  return lines;
}

namespace {
// The lines of a whole call. Every line ends with the separator, so text after the last one
// means the call was cut (for example right after a kind line): an error, not a shorter call.
NetConvertOldText::Lines SplitWholeCall(std::string_view buffer) {
  NetConvertOldText::Lines lines = NetConvertOldText::SplitLines(buffer);
  if (!lines.back().empty())
    Fail("the text ends inside line " + std::to_string(lines.size() - 1) + " (no separator after it): the call is cut");
  return lines;
}
}  // namespace

void NetConvertOldText::Deserialize(std::string_view buffer, const Callback& func) {
  const Lines lines = SplitWholeCall(buffer);
  Deserialize(lines, 0, lines.size(), func);
}

FuncData NetConvertOldText::Deserialize(std::string_view buffer) {
  const Lines lines = SplitWholeCall(buffer);
  return Deserialize(lines, 0, lines.size());
}

void NetConvertOldText::Deserialize(const Lines& lines, std::size_t index, std::size_t count, const Callback& func) {
  // index is tested first so that the subtraction cannot wrap. A count of 0 is refused because the
  // name is read from lines[index].
  if (index > lines.size() || count > lines.size() - index || count == 0)
    Fail("line range [" + std::to_string(index) + ", +" + std::to_string(count) + ") lies outside " +
         std::to_string(lines.size()) + " lines");
  const std::optional<std::string> name = lines[index];
  // The name and the trailing piece stay outside the reader's range. A call with one Int32
  // argument splits into 5 pieces (name, kind, type, value, empty end), so the reader covers 1 to
  // 3.
  Reader in(lines, index + 1, index + count - 1);
  std::vector<Value> values;
  while (!in.AtEnd()) {
    const std::string kind = in.Next("a kind line");
    const std::string& typeName = in.Next("a type name");
    const TypeInfo* type = TypeRegistry::GetTypeAll(typeName);
    // How many lines a body takes depends on its type, so nothing after an unresolved name can be
    // located.
    if (!type) break;
    if (kind == kPrimitive) {
      RequireKind(*type, type->kind == TypeKind::Primitive, kind);
      values.push_back(StringToValue(*type, in.Next("a value")));
    } else if (kind == kEnum) {
      RequireKind(*type, type->kind == TypeKind::Enum, kind);
      values.push_back(StringToValue(*type, in.Next("an enum member")));
    } else if (kind == kString) {
      RequireKind(*type, type->kind == TypeKind::String, kind);
      values.push_back(Value(in.Next("a string")));
    } else if (kind == kArray) {
      RequireKind(*type, type->kind == TypeKind::Array && type->element, kind);
      values.push_back(in.NewArray(*type->element));
    } else if (kind == kGeneric) {
      RequireKind(*type, type->kind == TypeKind::Generic, kind);
      values.push_back(in.Generic(*type));
    } else if (kind == kRecord) {
      RequireKind(*type, type->IsRecord(), kind);
      values.push_back(in.Object(*type));
    }
  }
  if (func) func(name, values);
}

FuncData NetConvertOldText::Deserialize(const Lines& lines, std::size_t index, std::size_t count) {
  FuncData data;
  Deserialize(lines, index, count, detail::StoreCall(data));
  return data;
}

Value NetConvertOldText::ToBaseValue(const TypeInfo& type, std::string_view value) {
  // A non-primitive type gives an absent value, not an exception.
  if (!type.IsPrimitive()) return Value();
  return StringToValue(type, value);
}

void NetConvertOldText::ToArray(const Lines& lines, std::size_t& index, const TypeInfo& element,
                                std::vector<Value>& items) {
  // index is assigned only after the read succeeds, here and in the readers below, so a throw
  // leaves it where it was.
  Reader in(lines, index, lines.size());
  in.Elements(element, items);
  index = in.Pos();
}

Value NetConvertOldText::ToArray(const Lines& lines, std::size_t& index, const TypeInfo& element) {
  Reader in(lines, index, lines.size());
  Value v = in.NewArray(element);
  index = in.Pos();
  return v;
}

Value NetConvertOldText::ToObject(const Lines& lines, std::size_t& index, const TypeInfo& type) {
  Reader in(lines, index, lines.size());
  Value v = in.Object(type);
  index = in.Pos();
  return v;
}

Value NetConvertOldText::ToDictionary(const Lines& lines, std::size_t& index, const TypeInfo& type) {
  // A wrong type raises ValueError, while bad text raises TextFormatError. The test also settles
  // which branch Reader::Generic takes.
  if (type.arguments.size() != 2) throw ValueError(type.name + " is not a dictionary type");
  Reader in(lines, index, lines.size());
  Value v = in.Generic(type);
  index = in.Pos();
  return v;
}

Value NetConvertOldText::ToList(const Lines& lines, std::size_t& index, const TypeInfo& type) {
  if (type.arguments.size() != 1) throw ValueError(type.name + " is not a list type");
  Reader in(lines, index, lines.size());
  Value v = in.Generic(type);
  index = in.Pos();
  return v;
}

void NetConvertOldText::WriteArray(std::string& stream, const Value& array) {
  // Writer::Array reads anything but bytes through AsItems, so other kinds are stopped here. No
  // array type name is written; whoever reads the block must supply the element type.
  if (array.kind() != ValueKind::Array && array.kind() != ValueKind::Bytes && array.kind() != ValueKind::List)
    throw ValueError("value of type '" + array.TypeName() + "' is not an array");
  Writer(stream).Array(array);
}

void NetConvertOldText::WriteObject(std::string& stream, const TypeInfo& type, const Value& target) {
  // The field getters of type are applied to the record inside target, so both must share the very
  // same TypeInfo.
  if (!type.IsRecord() || target.type() != &type)
    throw ValueError("value of type '" + target.TypeName() + "' written as record " + type.name);
  Writer(stream).Object(type, target);
}

void NetConvertOldText::AppendLine(std::string& stream, std::string_view str) {
  stream.append(str);
  stream.append(Split);
}

void NetConvertOldText::AppendLine(std::string& stream, std::string_view first, std::string_view second) {
  stream.push_back('{');
  stream.append(first);
  stream.append(kPairSplit);
  stream.append(second);
  stream.push_back('}');
  stream.append(Split);
}

}  // namespace net
