#pragma once
// The netcall tool's commands as functions: each returns the text to print or throws
// NetcallError with the message for the user. Pure; no I/O.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace netcall {

class NetcallError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The call encodings the tool speaks. Only the remote-call encoding exists so far.
enum class Format { NetConvert };
[[nodiscard]] Format ParseFormat(std::string_view name);

// Lower-case hex of the payload. `args` are "TYPE=VALUE" or "null". A call that cannot be
// encoded (an absent argument, for one) gives the encoder's empty payload: "".
[[nodiscard]] std::string Encode(Format format, const std::optional<std::string>& name,
                                 const std::vector<std::string>& args);
// {"name":...,"args":[{"type":...,"value":...},...]} with null for an absent name or argument.
[[nodiscard]] std::string Decode(Format format, std::string_view hex);
// Lower-case hex of a frame around the payload.
[[nodiscard]] std::string Frame(std::string_view command, std::string_view payloadHex,
                                std::uint8_t checkIndex);
// {"command":...,"length":...,"payload":"<hex>"} of one UDP frame; throws for a malformed one.
[[nodiscard]] std::string Resolve(std::string_view hex);

[[nodiscard]] std::vector<std::uint8_t> ParseHex(std::string_view hex);
[[nodiscard]] std::string ToHex(const std::vector<std::uint8_t>& bytes);

}  // namespace netcall
