/*
 * Translates between command-line text and the protocol's payloads and frames. Encode turns
 * TYPE=VALUE words into typed values and serializes them in the chosen format, while Decode and
 * DecodePayload go the other way and share CallJson for their output. Frame and Resolve put a
 * payload into a frame and take it out again. Binary data enters and leaves as hex through
 * ParseHex and ToHex, and bad input detected here is raised as NetcallError.
 */
#include "apps/netcall/netcall.h"

#include <charconv>

#include "apps/common/engine_value_types.h"
#include "net/share/frame.h"
#include "net/share/netconvert.h"
#include "net/share/netconvert_binary.h"
#include "net/share/netconvert_old.h"
#include "net/share/type_registry.h"
#include "net/share/value_json.h"

namespace netcall {
namespace {

using net::Json;

// An indent of -1 keeps the output on one line. The replace handler substitutes invalid UTF-8 in
// decoded strings, where the default handler would throw.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json ParseJson(std::string_view text, const std::string& what) {
  // The false argument turns parse exceptions off, so a failure comes back as a discarded value
  // and can be reported with the argument it belongs to.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) throw NetcallError(what + ": not valid JSON: " + std::string(text));
  return json;
}

net::Value ParseArgument(std::string_view arg, std::size_t position) {
  // The type lookup below depends on this registration. It runs for each argument, so registering
  // has to tolerate repeated calls.
  apps::RegisterEngineValueTypes();
  if (arg == "null") return {};
  const std::string where = "argument " + std::to_string(position + 1);
  // The first equals sign splits the word, so the value may contain more of them: T=a=b has the
  // type T and the value a=b. An empty value passes this test, an empty type name does not.
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw NetcallError(where + " '" + std::string(arg) + "' is neither TYPE=VALUE nor null");
  const std::string typeName(arg.substr(0, eq));
  const std::string_view text = arg.substr(eq + 1);
  const net::TypeInfo* type = net::TypeRegistry::Find(typeName);
  if (!type) throw NetcallError(where + ": unknown type '" + typeName + "'");
  try {
    switch (type->valueKind) {
      case net::ValueKind::String: return net::Value(std::string(text));
      case net::ValueKind::Bytes:
        // Bytes can be given as hex after the prefix, as in hex:0aff, or otherwise as JSON.
        if (text.starts_with("hex:")) return net::Value(ParseHex(text.substr(4)));
        return net::ValueFromJson(*type, ParseJson(text, where));
      case net::ValueKind::Boolean:
        if (text == "true" || text == "True") return net::Value(true);
        if (text == "false" || text == "False") return net::Value(false);
        throw NetcallError(where + ": '" + std::string(text) + "' is not true or false");
      // The text is wrapped as a JSON string here, so the user types the character without quotes.
      case net::ValueKind::Char: return net::ValueFromJson(*type, Json(std::string(text)));
      case net::ValueKind::Single:
      case net::ValueKind::Double:
        // JSON has no literals for these three values, so they are passed on as strings. Any other
        // number falls through to the JSON parser.
        if (text == "NaN" || text == "Infinity" || text == "-Infinity")
          return net::ValueFromJson(*type, Json(std::string(text)));
        [[fallthrough]];
      default: return net::ValueFromJson(*type, ParseJson(text, where));
    }
  } catch (const NetcallError&) {
    // These errors already name the argument; the handler below would put the same prefix in front
    // a second time.
    throw;
  } catch (const std::exception& e) {
    throw NetcallError(where + " (" + typeName + "): " + e.what());
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Format ParseFormat(std::string_view name) {
  if (name == "netconvert") return Format::NetConvert;
  if (name == "binary") return Format::Binary;
  if (name == "text") return Format::Text;
  throw NetcallError("unknown format '" + std::string(name) + "'");
}

std::vector<std::uint8_t> ParseHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  // Holds the first digit of a pair, or -1 when none is pending. For 1f it holds 1 until f
  // completes the byte as 1 * 16 + 15 = 31. Separators are skipped even inside a pair, and a digit
  // left over at the end is an error. Empty input gives an empty result.
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == ':' || c == '\n' || c == '\t') continue;
    const int d = HexDigit(c);
    if (d < 0) throw NetcallError(std::string("not a hex digit: '") + c + "'");
    if (high < 0) {
      high = d;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + d));
      high = -1;
    }
  }
  if (high >= 0) throw NetcallError("odd number of hex digits");
  return out;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::string Encode(Format format, const std::optional<std::string>& name, const std::vector<std::string>& args) {
  std::vector<net::Value> pars;
  // Arguments are parsed before the format is looked at, so a bad one gives the same message in
  // every format.
  for (std::size_t i = 0; i < args.size(); ++i) pars.push_back(ParseArgument(args[i], i));
  if (format == Format::Binary) {
    std::string error;
    // A failed Serialize shows up as an empty payload, and its reason arrives through this event.
    // The handler refers to a local variable, so it must be unsubscribed before the function
    // returns.
    const auto id = net::NetConvertBinary::DeBug().Subscribe([&error](const std::string& text) { error = text; });
    const std::vector<std::uint8_t> payload = net::NetConvertBinary::Serialize(name, pars);
    net::NetConvertBinary::DeBug().Unsubscribe(id);
    if (payload.empty()) throw NetcallError("the call cannot be encoded: " + error);
    return ToHex(payload);
  }
  if (format == Format::Text) {
    try {
      return net::NetConvertOldText::Serialize(name, pars);
    } catch (const std::exception& e) {
      throw NetcallError(std::string("the call cannot be encoded: ") + e.what());
    }
  }
  // Only this format makes the check; the binary and text branches have already passed absent
  // arguments to their own serializers.
  for (std::size_t i = 0; i < pars.size(); ++i)
    if (pars[i].IsAbsent())
      throw NetcallError("argument " + std::to_string(i + 1) +
                         " is null: this format cannot carry an absent argument (its type is unknown)");
  const std::vector<std::uint8_t> payload = net::NetConvert::Serialize(name, pars);
  if (payload.empty()) throw NetcallError("the call cannot be encoded");
  return ToHex(payload);
}

namespace {

// The call as {"name":...,"args":[...]}.
std::string CallJson(const net::FuncData& call) {
  Json out = Json::object();
  // An absent name is written as null, which keeps it apart from an empty one.
  out["name"] = call.name ? Json(*call.name) : Json(nullptr);
  Json args = Json::array();
  for (const net::Value& v : call.pars) {
    // An absent argument becomes a bare null instead of an object with type and value.
    if (v.IsAbsent()) {
      args.push_back(nullptr);
      continue;
    }
    Json arg = Json::object();
    arg["type"] = v.TypeName();
    arg["value"] = net::ValueToJson(v);
    args.push_back(std::move(arg));
  }
  out["args"] = std::move(args);
  return Dump(out);
}

}  // namespace

std::string Decode(Format format, std::string_view hex) {
  // In the text format the hex parameter holds the serialized text itself, so it must not go
  // through ParseHex.
  if (format != Format::Text) return DecodePayload(format, ParseHex(hex));
  apps::RegisterEngineValueTypes();
  net::FuncData call;
  try {
    call = net::NetConvertOldText::Deserialize(hex);
  } catch (const std::exception& e) {
    throw NetcallError(std::string("malformed text: ") + e.what());
  }
  return CallJson(call);
}

std::string DecodePayload(Format format, std::span<const std::uint8_t> payload, std::optional<std::string>* name) {
  apps::RegisterEngineValueTypes();
  if (payload.empty()) throw NetcallError("empty payload");
  net::FuncData call;
  std::string error;
  // The binary reader reports malformed input by throwing, the other one by returning false with a
  // message; both end in the same kind of error.
  if (format == Format::Binary) {
    try {
      call = net::NetConvertBinary::Deserialize(payload);
    } catch (const std::exception& e) {
      throw NetcallError(std::string("malformed payload: ") + e.what());
    }
  } else if (!net::NetConvert::TryDeserialize(payload, call, &error)) {
    throw NetcallError("malformed payload: " + error);
  }
  // Written only after a successful decode, so a caller that catches the error finds its name
  // unchanged. CallPrinter relies on this.
  if (name) *name = call.name;
  return CallJson(call);
}

std::string Frame(std::string_view command, std::string_view payloadHex, std::uint8_t checkIndex) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(command.data(), command.data() + command.size(), value);
  // Only plain decimal digits up to 255 pass: 12x and 0x10 stop early at the x, -1 is not accepted
  // for an unsigned value, and 256 is out of range.
  if (ec != std::errc() || end != command.data() + command.size() || value > 255)
    throw NetcallError("command '" + std::string(command) + "' is not a number from 0 to 255");
  const std::vector<std::uint8_t> payload = ParseHex(payloadHex);
  const std::vector<std::uint8_t> frame = net::BuildFrame(static_cast<std::uint8_t>(value), payload, checkIndex);
  if (frame.empty()) throw NetcallError("payload too long for a frame");
  return ToHex(frame);
}

std::string Resolve(std::string_view hex) {
  const std::vector<std::uint8_t> datagram = ParseHex(hex);
  const net::FrameResult r = net::ResolveUdpFrame(datagram);
  if (!r.ok()) throw NetcallError("malformed frame: " + std::string(net::FrameErrorText(r.error)));
  const auto payload = r.frame.Payload(datagram);
  Json out = Json::object();
  out["command"] = r.frame.cmd;
  out["length"] = r.frame.length;
  out["payload"] = ToHex(std::vector<std::uint8_t>(payload.begin(), payload.end()));
  out["checkIndex"] = r.frame.checkIndex;
  out["checkValue"] = r.frame.checkValue;
  // A mismatch found by this test is reported as a field and does not throw, so the rest of the
  // frame can still be read.
  out["checkValid"] = net::CheckPairValid(r.frame.checkIndex, r.frame.checkValue);
  return Dump(out);
}

}  // namespace netcall
