/*
 * Declares the call subcommand and binds its flags and words to the fields of a CallOptions.
 * Parsing writes through those references, so the options object must outlive the parse.
 */
#include "apps/netcall/call_cli.h"

#include <CLI/CLI.hpp>

namespace netcall {

CLI::App* AddCallCommand(CLI::App& app, CallOptions& options) {
  auto* call =
      app.add_subcommand("call", "connect to a server, send one remote call and print the calls that come back");
  call->add_flag("--tcp", options.tcp, "connect over TCP instead of UDP");
  // Zero and negative time-outs are rejected while parsing, before RunCall can see them.
  call->add_option("--timeout", options.timeoutSeconds, "seconds to wait in all (default 10)")
      ->check(CLI::PositiveNumber);
  call->add_option("--wait", options.wait, "stop when a call of this name arrives (default: the first)");
  call->add_option("HOST:PORT", options.address, "the server")->required();
  call->add_option("NAME", options.name, "the function to call")->required();
  call->add_option("ARGS", options.args, "TYPE=VALUE or null per argument");
  return call;
}

}  // namespace netcall
