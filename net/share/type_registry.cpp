/*
 * Maps type names and C++ types to shared TypeInfo entries, building array, list and dictionary
 * entries on demand from the name alone. A lookup by name tries the thread's recent names, then
 * the shared cache of requested spellings, then the recursive name parser, which inserts what it
 * builds under a canonical name. Entries are owned by one process-wide table and handed out as
 * plain pointers, so two types are the same exactly when their addresses match. One lock guards
 * the entries and C++ bindings, another the spelling cache, and neither is held while the other is
 * taken.
 */
#include "net/share/type_registry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <shared_mutex>
#include <unordered_map>

#include "net/share/ndebug.h"

namespace net {
namespace detail {
void RegisterBuiltinTypes();  // builtin_types.cpp
}  // namespace detail
namespace {

constexpr std::string_view kListName = "System.Collections.Generic.List";
constexpr std::string_view kDictionaryName = "System.Collections.Generic.Dictionary";
// Requested names cached beside the entries' own names (the cache `Types`): at most this many
// names and this many bytes of names, so long spellings of one type cannot fill memory.
constexpr std::size_t kMaxCachedNames = 8192;
constexpr std::size_t kMaxCachedNameBytes = std::size_t{1} << 20;

// The transparent hash, together with std::equal_to<>, lets the maps be searched with a
// string_view without building a std::string for each lookup.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Registry {
 public:
  Registry() {
    // Runs in ValueKind order, so Byte (2) already has its entry when Bytes (14) takes it as its
    // element.
    for (int k = static_cast<int>(ValueKind::Boolean); k <= static_cast<int>(ValueKind::Bytes); ++k) {
      const auto kind = static_cast<ValueKind>(k);
      auto info = std::make_unique<TypeInfo>();
      info->name = std::string(KindTypeName(kind));
      info->valueKind = kind;
      info->valueType = kind != ValueKind::String && kind != ValueKind::Bytes;
      info->kind = kind == ValueKind::String  ? TypeKind::String
                   : kind == ValueKind::Bytes ? TypeKind::Array
                                              : TypeKind::Primitive;
      if (kind == ValueKind::Bytes) info->element = primitives_[int(ValueKind::Byte)];
      primitives_[k] = info.get();
      known_.emplace(info->name, std::move(info));
    }
  }

  const TypeInfo& Primitive(ValueKind kind) const {
    const auto k = static_cast<std::size_t>(kind);
    // Slot 0 (Absent) is never filled, and kinds above Bytes lie outside the array; both end in
    // the exception.
    if (k >= primitives_.size() || !primitives_[k]) throw ValueError("no primitive entry for this kind");
    return *primitives_[k];
  }

  const TypeInfo* FindKnown(std::string_view name) const {
    std::shared_lock lock(mutex_);
    auto it = known_.find(name);
    return it == known_.end() ? nullptr : it->second.get();
  }

  // Inserts unless the name is present; `limited` entries count against kMaxLearnedTypes and
  // are refused (nullptr) beyond it.
  const TypeInfo* Insert(TypeInfo info, bool limited) {
    // The lookup is repeated under the exclusive lock because two threads may have built the same
    // entry at once. The later one gets the earlier entry and its own copy is dropped, which keeps
    // one address per name.
    std::unique_lock lock(mutex_);
    auto it = known_.find(std::string_view(info.name));
    if (it != known_.end()) return it->second.get();
    // Counted only after the duplicate check, so asking again for a learned type uses up nothing
    // and still succeeds when the limit is reached.
    if (limited) {
      if (learned_ >= TypeRegistry::kMaxLearnedTypes) return nullptr;
      ++learned_;
    }
    // The entry sits behind a unique_ptr, so its address survives rehashing of the map.
    auto entry = std::make_unique<TypeInfo>(std::move(info));
    const TypeInfo* result = entry.get();
    known_.emplace(result->name, std::move(entry));
    return result;
  }

  const TypeInfo* FindCpp(std::type_index t) const {
    std::shared_lock lock(mutex_);
    auto it = cpp_.find(t);
    return it == cpp_.end() ? nullptr : it->second;
  }
  void BindCpp(std::type_index t, const TypeInfo& type) {
    std::unique_lock lock(mutex_);
    // The first binding of a C++ type stays; a later one for the same type is ignored.
    cpp_.try_emplace(t, &type);
  }

  // The cache `Types`: requested name -> entry.
  const TypeInfo* Cached(std::string_view name) const {
    std::shared_lock lock(cacheMutex_);
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  void Cache(std::string_view name, const TypeInfo* type) {
    std::unique_lock lock(cacheMutex_);
    // cachedBytes_ never exceeds the maximum, because this test precedes each addition, so the
    // unsigned subtraction cannot wrap. A name that doesn't fit is simply resolved again next
    // time.
    if (types_.size() >= kMaxCachedNames || name.size() > kMaxCachedNameBytes - cachedBytes_) return;
    if (types_.try_emplace(std::string(name), type).second) cachedBytes_ += name.size();
  }
  std::size_t CachedBytes() const {
    std::shared_lock lock(cacheMutex_);
    return cachedBytes_;
  }

 private:
  // Guards known_, cpp_ and learned_. primitives_ is written only in the constructor and is
  // therefore read without a lock.
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>, StringHash, std::equal_to<>> known_;
  std::unordered_map<std::type_index, const TypeInfo*> cpp_;
  std::array<const TypeInfo*, static_cast<std::size_t>(ValueKind::Bytes) + 1> primitives_{};
  std::size_t learned_ = 0;

  mutable std::shared_mutex cacheMutex_;
  std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>> types_;
  std::size_t cachedBytes_ = 0;
};

Registry& State() {
  // Built on first use, which lets static initialisers elsewhere register types whatever their
  // order.
  static Registry registry;
  return registry;
}

// The last few names this thread resolved. A payload carries a handful of type names, so most
// lookups end here, without the registry's lock. Entries never move and a name always resolves
// to the same one, so what is kept here never goes stale.
class RecentNames {
 public:
  [[nodiscard]] const TypeInfo* Find(std::string_view name) const {
    for (const Slot& s : slots_)
      if (s.type && s.size == name.size() && std::memcmp(s.name, name.data(), name.size()) == 0) return s.type;
    return nullptr;
  }
  void Add(std::string_view name, const TypeInfo* type) {
    // Longer names are left to the shared cache, since a slot stores the characters inline.
    if (name.size() > sizeof(Slot::name)) return;
    Slot& s = slots_[next_];
    // Slots are overwritten in turn: a fifth distinct name replaces the first.
    next_ = (next_ + 1) % slots_.size();
    std::memcpy(s.name, name.data(), name.size());
    s.size = name.size();
    s.type = type;
  }

 private:
  struct Slot {
    char name[96];
    std::size_t size = 0;
    const TypeInfo* type = nullptr;
  };
  std::array<Slot, 4> slots_{};
  std::size_t next_ = 0;
};

thread_local RecentNames tRecentNames;

TypeInfo MakeArray(const TypeInfo& element) {
  TypeInfo info;
  info.name = element.name + "[]";
  info.kind = TypeKind::Array;
  info.valueKind = ValueKind::Array;
  // Only the address is kept, so the element must itself be a registry entry and not a temporary.
  // The same holds for the arguments of lists and dictionaries.
  info.element = &element;
  return info;
}

TypeInfo MakeList(const TypeInfo& element) {
  TypeInfo info;
  // The name is rebuilt from the argument's own name, so an assembly-qualified spelling and the
  // short one lead to the same entry.
  info.name = std::string(kListName) + "`1[" + element.name + "]";
  info.kind = TypeKind::Generic;
  info.valueKind = ValueKind::List;
  info.genericName = std::string(kListName);
  info.arguments = {&element};
  return info;
}

TypeInfo MakeDictionary(const TypeInfo& key, const TypeInfo& value) {
  TypeInfo info;
  info.name = std::string(kDictionaryName) + "`2[" + key.name + "," + value.name + "]";
  info.kind = TypeKind::Generic;
  info.valueKind = ValueKind::Dictionary;
  info.genericName = std::string(kDictionaryName);
  info.arguments = {&key, &value};
  return info;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits "A,B[C,D],E" at the commas outside brackets; false on unbalanced brackets.
bool SplitArguments(std::string_view s, std::vector<std::string_view>& out) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '[') ++depth;
    else if (s[i] == ']' && --depth < 0) return false;
    else if (s[i] == ',' && depth == 0) {
      out.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (depth != 0) return false;
  // The text after the last comma is added even when empty: "A," gives "A" and "", and Resolve
  // later refuses the empty name.
  out.push_back(Trim(s.substr(start)));
  return true;
}

// An argument as it appears in a generic name: "T" or, assembly-qualified, "[T, Assembly, ...]".
std::string_view ArgumentName(std::string_view arg) {
  if (arg.size() >= 2 && arg.front() == '[' && arg.back() == ']') {
    // "[System.Int32, mscorlib]" loses its outer brackets and splits into "System.Int32" and
    // "mscorlib"; the first part is the type name.
    arg = arg.substr(1, arg.size() - 2);
    std::vector<std::string_view> parts;
    if (SplitArguments(arg, parts) && !parts.empty()) return parts.front();
  }
  return arg;
}

// Declared ahead because composite names and their parts resolve each other recursively.
const TypeInfo* Resolve(std::string_view name, int depth);

const TypeInfo* ResolveComposite(std::string_view name, int depth) {
  Registry& r = State();
  // Arrays: "T[]".
  if (name.size() > 2 && name.ends_with("[]")) {
    // Strips one pair of brackets per level, so "T[][]" becomes an array whose element is the
    // entry for "T[]".
    const TypeInfo* element = Resolve(name.substr(0, name.size() - 2), depth + 1);
    if (!element) return nullptr;
    // Reached when the element is spelled another way, as in "System.Byte&[]". Byte arrays must
    // share the built-in entry, whose value kind is Bytes and not Array.
    if (element == &r.Primitive(ValueKind::Byte)) return &r.Primitive(ValueKind::Bytes);
    return r.Insert(MakeArray(*element), true);
  }
  // Generics: "Name`N[A,B]".
  const std::size_t tick = name.find('`');
  if (tick == std::string_view::npos) return nullptr;
  const std::size_t open = name.find('[', tick);
  if (open == std::string_view::npos || name.back() != ']') return nullptr;
  // For "System.Collections.Generic.Dictionary`2[System.Int32,System.String]" the generic name is
  // the part before the tick, the arity is "2", and the arguments are the text between the first
  // bracket after the tick and the final one.
  const std::string_view generic = name.substr(0, tick);
  const std::string_view arity = name.substr(tick + 1, open - tick - 1);
  std::vector<std::string_view> args;
  if (!SplitArguments(name.substr(open + 1, name.size() - open - 2), args)) return nullptr;
  // The stated arity must equal the number of arguments found, so "`2[A]" is refused.
  if (arity != std::to_string(args.size())) return nullptr;
  std::vector<const TypeInfo*> types;
  for (std::string_view a : args) {
    const TypeInfo* t = Resolve(ArgumentName(a), depth + 1);
    if (!t) return nullptr;
    types.push_back(t);
  }
  if (generic == kListName && types.size() == 1) return r.Insert(MakeList(*types[0]), true);
  if (generic == kDictionaryName && types.size() == 2) return r.Insert(MakeDictionary(*types[0], *types[1]), true);
  // Other generics cannot be built from their parts; they resolve only if registered under their
  // full name, which Resolve checks first.
  return nullptr;
}

const TypeInfo* Resolve(std::string_view name, int depth) {
  // Each nested element or argument, and each removal of markers, adds one to depth, which bounds
  // the recursion for names taken from a payload.
  if (depth > TypeRegistry::kMaxNameDepth || name.empty()) return nullptr;
  if (const TypeInfo* t = State().FindKnown(name)) return t;
  if (const TypeInfo* t = ResolveComposite(name, depth)) return t;
  // By-reference and pointer markers name the same type.
  if (name.find_first_of("&*") != std::string_view::npos) {
    // All markers go at once, so the second pass cannot come back here: "System.Int32&" is retried
    // as "System.Int32", and a bare "&" becomes empty and fails.
    std::string plain(name);
    std::erase(plain, '&');
    std::erase(plain, '*');
    return Resolve(plain, depth + 1);
  }
  return nullptr;
}

// The requested name as it goes into a log line: control characters replaced.
std::string Printable(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// The framework's own entries go in on first use of the registry. The registering thread itself
// passes straight through (its builders look up member types); others wait until it is done.
void EnsureBuiltins() {
  static std::once_flag once;
  // Without this flag the registering thread would enter call_once on the same flag again and
  // deadlock.
  thread_local bool registering = false;
  if (registering) return;
  std::call_once(once, [] {
    registering = true;
    try {
      detail::RegisterBuiltinTypes();
    } catch (...) {
      // After an exception call_once lets a later call try again. The flag must be cleared too, or
      // this thread would skip that retry.
      registering = false;
      throw;
    }
    registering = false;
  });
}

}  // namespace

void TypeRegistry::Prepare() { EnsureBuiltins(); }

const TypeInfo* TypeRegistry::Find(std::string_view typeName) {
  EnsureBuiltins();
  if (const TypeInfo* t = tRecentNames.Find(typeName)) return t;
  Registry& r = State();
  const TypeInfo* t = r.Cached(typeName);
  if (!t) {
    t = Resolve(typeName, 0);
    // Failures are not cached, so a name that is unknown now is found once its type has been
    // registered.
    if (!t) return nullptr;
    r.Cache(typeName, t);
  }
  tRecentNames.Add(typeName, t);
  return t;
}

std::size_t TypeRegistry::CachedNameBytes() { return State().CachedBytes(); }

const TypeInfo* TypeRegistry::GetTypeAll(std::string_view typeName) {
  const TypeInfo* t = Find(typeName);
  if (!t)
    NDebug::LogError("找不到类型:" + Printable(typeName) +
                     ", 类型太复杂时需要使用 NetConvertOld.AddSerializeType(type) "
                     "添加类型后再进行系列化!");
  return t;
}

// If the name is already registered, the existing entry is returned and the given one discarded.
// Checks come before the insert because entries cannot be changed afterwards.
const TypeInfo& TypeRegistry::AddSerializeType(TypeInfo info) {
  EnsureBuiltins();
  if (info.name.empty()) throw ValueError("a registered type needs a name");
  for (const FieldInfo& f : info.fields)
    if (!f.type || !f.get || !f.set)
      throw ValueError("member '" + f.name + "' of " + info.name + " lacks a type or accessor");
  if (info.protoDirect) {
    const bool hooked = std::all_of(info.fields.begin(), info.fields.end(),
                                    [](const FieldInfo& f) { return f.writeProto && f.readProto; });
    if (info.kind != TypeKind::Contract || !info.objectOf || info.fields.size() > 64 || !hooked ||
        info.numberOrder.size() != info.fields.size())
      throw ValueError(info.name + " is marked for direct Protocol Buffers forms it does not have");
  }
  // Unlimited inserts never return nullptr, which is what allows the dereference here and in
  // ArrayOf, ListOf and DictionaryOf.
  return *State().Insert(std::move(info), false);
}

const TypeInfo* TypeRegistry::FindCpp(std::type_index cppType) {
  EnsureBuiltins();
  return State().FindCpp(cppType);
}

void TypeRegistry::BindCpp(std::type_index cppType, const TypeInfo& type) { State().BindCpp(cppType, type); }

const TypeInfo& TypeRegistry::Primitive(ValueKind kind) { return State().Primitive(kind); }

const TypeInfo& TypeRegistry::ArrayOf(const TypeInfo& element) {
  if (&element == &Primitive(ValueKind::Byte)) return ByteArray();
  return *State().Insert(MakeArray(element), false);
}

const TypeInfo& TypeRegistry::ListOf(const TypeInfo& element) { return *State().Insert(MakeList(element), false); }

const TypeInfo& TypeRegistry::DictionaryOf(const TypeInfo& key, const TypeInfo& value) {
  return *State().Insert(MakeDictionary(key, value), false);
}

namespace detail {

const TypeInfo& RequireCpp(std::type_index cppType, const char* cppName) {
  if (const TypeInfo* t = TypeRegistry::FindCpp(cppType)) return *t;
  throw ValueError(std::string("C++ type ") + cppName + " is not registered");
}

// Numbers members by sorted name, not by declaration. Fields name, cmd, id sort to cmd, id, name
// and get the numbers 3, 1, 2 in place, with numberOrder {1, 2, 0}. Adding or renaming a member
// can shift the others' numbers, so both ends of a connection need the same member names.
void NumberContractFields(TypeInfo& info) {
  std::vector<std::size_t> order(info.fields.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return info.fields[a].name < info.fields[b].name;  // ordinal: byte order of ASCII names
  });
  info.numberOrder.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    info.fields[order[i]].number = static_cast<std::int32_t>(i + 1);
    info.numberOrder.push_back(static_cast<std::uint16_t>(order[i]));
  }
}

}  // namespace detail
}  // namespace net
