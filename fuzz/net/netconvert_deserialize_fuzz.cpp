// Feeds arbitrary bytes to the remote-call decoder. Malformed data must come back as
// SerializeError; anything else escaping, a crash or a sanitizer report is a bug. A decoded call
// is encoded again and decoded once more.

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/share/netconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  net::FuncData call;
  try {
    call = net::NetConvert::Deserialize(input);
  } catch (const net::SerializeError&) {
    return 0;
  }
  for (const net::Value& v : call.pars)
    if (v.IsAbsent()) return 0;
  const net::Bytes again = net::NetConvert::Serialize(call.name, call.pars);
  if (!again.empty()) {
    const net::FuncData back = net::NetConvert::Deserialize(again);
    if (back.name != call.name || back.pars.size() != call.pars.size()) __builtin_trap();
  }
  return 0;
}
