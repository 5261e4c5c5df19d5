// netcall call against loopback peers: the reply printed, the awaited call, time-outs, a
// refused connection, and the frames the peer sees.
#include <gtest/gtest.h>

#include <sstream>

#include "apps/netcall/call_command.h"
#include "apps/netcall/netcall.h"
#include "tests/net/client/tcp_peer.h"
#include "tests/net/client/udp_peer.h"

namespace netcall {
namespace {

using net::test::PeerFrame;
using net::test::UdpPeer;

// Builds a call to a loopback peer with one string and one integer argument. `wait` stays at its
// default, with which the first call to arrive ends RunCall. Tests that expect an answer keep the
// 5 s limit; those that must run into the limit pass a shorter one.
CallOptions Options(std::int32_t port, double timeout = 5) {
  CallOptions o;
  o.address = "127.0.0.1:" + std::to_string(port);
  o.name = "Login";
  o.args = {"System.String=ana", "System.Int32=7"};
  o.timeoutSeconds = timeout;
  return o;
}

// Answers the call with `replies`, each a call frame.
void ReplyWith(UdpPeer& peer, std::vector<std::string> replies) {
  // `replies` is captured by value because ReplyWith returns before a frame arrives. `peer` is
  // captured by reference, so it has to outlive its handler.
  peer.SetOnFrame([&peer, replies](const PeerFrame& f) {
    // The announcement and QuitGame frames reach this handler too. Without the filter each of them
    // would set off another round of replies.
    if (f.cmd != net::NetCmd::CallRpc) return;
    for (const auto& name : replies) peer.SendCall(net::NetCmd::CallRpc, name, {net::Value(true)});
  });
}

TEST(NetcallCall, PrintsTheReplyAndExitsZero) {
  UdpPeer peer;
  ReplyWith(peer, {"LoginCallBack"});
  std::ostringstream out, err;
  EXPECT_EQ(RunCall(Options(peer.Port()), out, err), 0) << err.str();
  // The expected line goes through the tool's own Decode, so this test pins that a reply is
  // printed as Decode shows it, whatever the exact JSON.
  EXPECT_EQ(out.str(),
            Decode(Format::NetConvert, ToHex(net::NetConvert::Serialize("LoginCallBack", {net::Value(true)}))) + "\n");
  // The peer saw the announcement (an empty raw frame), the call, and one QuitGame.
  ASSERT_TRUE(net::test::WaitUntil([&] { return peer.CountOf(net::NetCmd::QuitGame) == 1; }));
  // An ASSERT, because front() on an empty vector is undefined.
  ASSERT_EQ(peer.FramesOf(net::NetCmd::OtherCmd).size(), 1u);
  EXPECT_TRUE(peer.FramesOf(net::NetCmd::OtherCmd).front().payload.empty());
  const auto call = net::NetConvert::Deserialize(peer.FramesOf(net::NetCmd::CallRpc).front().payload);
  EXPECT_EQ(call.name, std::string("Login"));
  // Values compare with their type: "System.Int32=7" has to arrive as a 32-bit integer, not as
  // text or a wider number.
  EXPECT_EQ(call.pars, (std::vector<net::Value>{net::Value("ana"), net::Value(std::int32_t{7})}));
}

TEST(NetcallCall, WaitsForTheNamedCallPrintingTheOthers) {
  UdpPeer peer;
  ReplyWith(peer, {"Progress", "Progress", "Done"});
  auto options = Options(peer.Port());
  options.wait = "Done";
  std::ostringstream out, err;
  EXPECT_EQ(RunCall(options, out, err), 0) << err.str();
  std::size_t lines = 0;
  // The comparison adds 1 for each newline. Two Progress calls and the awaited Done make 3 lines,
  // so the awaited call is printed as well.
  for (char c : out.str()) lines += c == '\n';
  EXPECT_EQ(lines, 3u);
  EXPECT_NE(out.str().find("\"Done\""), std::string::npos);
}

TEST(NetcallCall, TimesOutWhenNoCallArrives) {
  UdpPeer peer;
  std::ostringstream out, err;
  // No handler is set, so the peer stays silent and the whole 0.3 s passes. The message repeats
  // the limit as given.
  EXPECT_EQ(RunCall(Options(peer.Port(), 0.3), out, err), 1);
  EXPECT_EQ(err.str(), "netcall: no call arrived within 0.3 s\n");
}

TEST(NetcallCall, RefusedConnectionExitsOne) {
  std::ostringstream out, err;
  const auto port = net::test::FreeUdpPort();
  EXPECT_EQ(RunCall(Options(port, 2), out, err), 1);
  EXPECT_EQ(err.str(), "netcall: could not connect to 127.0.0.1:" + std::to_string(port) + "\n");
}

TEST(NetcallCall, TcpCallReachesTheStreamPeer) {
  net::test::TcpPeer peer;
  // The stream peer sends no answer, so this test spends its full time-out; half a second keeps it
  // short.
  auto options = Options(peer.Port(), 0.5);
  options.tcp = true;
  std::ostringstream out, err;
  EXPECT_EQ(RunCall(options, out, err), 1) << "the stream peer does not answer";
  // The peer may still be reading when RunCall returns, hence the wait. The exact count is checked
  // afterwards on one snapshot: the announcement first, then the call.
  ASSERT_TRUE(net::test::WaitUntil([&] { return peer.Frames().size() >= 2; }));
  const auto frames = peer.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].cmd, net::NetCmd::OtherCmd);
  EXPECT_EQ(net::NetConvert::Deserialize(frames[1].payload).name, std::string("Login"));
}

TEST(NetcallCall, BadAddressOrArgumentsExitOneWithAMessage) {
  // Each row has one fault: no port, a port above 65535, and an unknown type behind a well-formed
  // address.
  for (const auto& [address, arg] : std::vector<std::pair<std::string, std::string>>{
           {"127.0.0.1", "System.Int32=1"}, {"127.0.0.1:70000", "System.Int32=1"}, {"127.0.0.1:666", "Nope=1"}}) {
    CallOptions o = Options(1);
    o.address = address;
    o.args = {arg};
    std::ostringstream out, err;
    EXPECT_EQ(RunCall(o, out, err), 1) << address;
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(err.str().rfind("netcall: ", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace netcall
