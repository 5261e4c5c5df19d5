#pragma once
// netcall call: connect with the network client, announce, send one remote call, print every
// call that comes back as one JSON line (the shape of netcall decode), stop at the awaited one,
// close. Blocks the calling thread until done.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace netcall {

struct CallOptions {
  bool tcp = false;
  double timeoutSeconds = 10.0;
  std::optional<std::string> wait;  // the call that ends the run; empty: the first call
  std::string address;              // HOST:PORT
  std::string name;
  std::vector<std::string> args;  // TYPE=VALUE or null
};

// Runs the command. Returns 0 when the awaited call arrived; 1 after a time-out, a refused or
// failed connection or bad arguments, with one line on `err`.
int RunCall(const CallOptions& options, std::ostream& out, std::ostream& err);

// "HOST:PORT" split; throws NetcallError for a missing or invalid port.
struct HostPort {
  std::string host;
  std::int32_t port = 0;
};
[[nodiscard]] HostPort ParseHostPort(const std::string& address);

}  // namespace netcall
