#pragma once
// The netcall tool's commands as functions: each returns the text to print or throws
// NetcallError with the message for the user. Pure; no I/O.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace netcall {

class NetcallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The call encodings the tool speaks: the remote-call encoding, the binary serializer (engine
// values in the binary value format) and the text line format.
enum class Format { NetConvert, Binary, Text };
[[nodiscard]] Format ParseFormat(std::string_view name);

// Lower-case hex of the payload (Text: the text itself). `args` are "TYPE=VALUE" or "null";
// the engine's base value types (Engine.Vector2 ... Engine.Color32) are known to every format.
// Throws NetcallError when the call cannot be encoded (in the default format: any null argument).
[[nodiscard]] std::string Encode(Format format, const std::optional<std::string>& name,
                                 const std::vector<std::string>& args);
// {"name":...,"args":[{"type":...,"value":...},...]} with null for an absent name or argument.
// `hex` is the payload as hex; for Text it is the text itself.
[[nodiscard]] std::string Decode(Format format, std::string_view hex);
// Decode of a payload's bytes (NetConvert or Binary); `name`, when given, receives the call's name.
[[nodiscard]] std::string DecodePayload(Format format, std::span<const std::uint8_t> payload,
                                        std::optional<std::string>* name = nullptr);
// Lower-case hex of a frame around the payload.
[[nodiscard]] std::string Frame(std::string_view command, std::string_view payloadHex, std::uint8_t checkIndex);
// {"command":...,"length":...,"payload":"<hex>"} of one UDP frame; throws for a malformed one.
[[nodiscard]] std::string Resolve(std::string_view hex);

[[nodiscard]] std::vector<std::uint8_t> ParseHex(std::string_view hex);
[[nodiscard]] std::string ToHex(const std::vector<std::uint8_t>& bytes);

}  // namespace netcall
