// netcall: a tool for people who debug the protocol.
//   netcall encode NAME [ARG...]     payload as hex; ARG is TYPE=VALUE or null
//   netcall encode --no-name [ARG...]
//   netcall decode HEX               {"name":...,"args":[{"type":...,"value":...}]}
//   netcall frame CMD HEX            a frame around the payload, as hex
//   netcall resolve HEX              command, length and payload of a frame
//   netcall call HOST:PORT NAME [ARG...]   a call to a server; prints the calls that come back

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <sstream>

#include "apps/netcall/call_cli.h"
#include "apps/netcall/netcall.h"

int main(int argc, char** argv) {
  CLI::App app{"Encode and decode remote-call payloads and frames of the network protocol"};
  app.require_subcommand(1);
  std::string format = "netconvert";
  app.add_option("--format", format,
                 "call encoding: netconvert, binary or text (text: encode prints the text, "
                 "decode takes it, '-' reading it from standard input)");

  auto* encode = app.add_subcommand("encode", "encode a call; prints the payload as hex");
  bool noName = false;
  std::vector<std::string> encodeArgs;
  encode->add_flag("--no-name", noName, "encode an absent function name (all words are ARGs)");
  encode->add_option("words", encodeArgs, "NAME, then TYPE=VALUE or null per argument");

  auto* decode = app.add_subcommand("decode", "decode a payload given as hex");
  std::string decodeHex;
  decode->add_option("HEX", decodeHex, "payload")->required();

  auto* frame = app.add_subcommand("frame", "wrap a payload in a frame");
  std::string frameCmd, frameHex;
  int checkIndex = 0;
  frame->add_option("CMD", frameCmd, "command code 0..255")->required();
  frame->add_option("HEX", frameHex, "payload (may be empty)");
  frame->add_option("--check", checkIndex, "check index 0..255")->check(CLI::Range(0, 255));

  auto* resolve = app.add_subcommand("resolve", "print command, length and payload of a frame");
  std::string resolveHex;
  resolve->add_option("HEX", resolveHex, "one whole frame")->required();

  netcall::CallOptions callOptions;
  auto* call = netcall::AddCallCommand(app, callOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (*call) return netcall::RunCall(callOptions, std::cout, std::cerr);

  try {
    const netcall::Format fmt = netcall::ParseFormat(format);
    std::string out;
    if (*encode) {
      std::optional<std::string> name;
      std::vector<std::string> args = encodeArgs;
      if (!noName) {
        if (args.empty()) throw netcall::NetcallError("encode needs a NAME (or --no-name)");
        name = args.front();
        args.erase(args.begin());
      }
      out = netcall::Encode(fmt, name, args);
    } else if (*decode) {
      if (decodeHex == "-") {
        std::ostringstream input;
        input << std::cin.rdbuf();
        decodeHex = input.str();
      }
      out = netcall::Decode(fmt, decodeHex);
    } else if (*frame) {
      out = netcall::Frame(frameCmd, frameHex, static_cast<std::uint8_t>(checkIndex));
    } else if (*resolve) {
      out = netcall::Resolve(resolveHex);
    }
    std::cout << out << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "netcall: " << e.what() << '\n';
    return 1;
  }
}
