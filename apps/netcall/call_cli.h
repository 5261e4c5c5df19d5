#pragma once
// The `call` subcommand's command-line options.

#include "apps/netcall/call_command.h"

namespace CLI {
class App;
}

namespace netcall {

// Adds `call [--tcp] [--timeout SECONDS] [--wait NAME] HOST:PORT NAME [TYPE=VALUE...]`.
CLI::App* AddCallCommand(CLI::App& app, CallOptions& options);

}  // namespace netcall
