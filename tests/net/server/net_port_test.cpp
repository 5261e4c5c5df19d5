/*
 * Checks the port queries against real loopback sockets. Each test lets the system choose a port
 * by binding to port 0, then asks NetPort about that number while the socket is open or just after
 * its release. Searches use ranges of one port or none, so a neighbouring port cannot affect the
 * result.
 */
#include "net/server/net_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>

namespace net::server {
namespace {

bool Lists(std::int32_t port) {
  const auto used = NetPort::PortIsUsed();
  return std::find(used.begin(), used.end(), port) != used.end();
}

TEST(NetPort, ListsTcpListenersAndUdpSockets) {
  asio::io_context io;
  asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::udp::socket udp(io, {asio::ip::make_address("127.0.0.1"), 0});
  const auto tcpPort = static_cast<std::int32_t>(listener.local_endpoint().port());
  const auto udpPort = static_cast<std::int32_t>(udp.local_endpoint().port());

  EXPECT_TRUE(Lists(tcpPort));
  EXPECT_TRUE(Lists(udpPort));
  EXPECT_FALSE(NetPort::PortIsAvailable(tcpPort));
  EXPECT_FALSE(NetPort::PortIsAvailable(udpPort));
}

TEST(NetPort, ListsBothEndsOfAnEstablishedConnection) {
  asio::io_context io;
  asio::ip::tcp::acceptor listener(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket client(io);
  client.connect(listener.local_endpoint());
  asio::ip::tcp::socket server = listener.accept();
  // The accepted socket shares the listener's port. With the listener closed, that port can be
  // listed only because of the connection.
  listener.close();

  EXPECT_TRUE(Lists(client.local_endpoint().port()));
  EXPECT_TRUE(Lists(server.local_endpoint().port()));
}

TEST(NetPort, FirstAvailablePortNeverTriesTheUpperBound) {
  asio::io_context io;
  asio::ip::udp::socket udp(io, {asio::ip::make_address("127.0.0.1"), 0});
  const auto port = static_cast<std::int32_t>(udp.local_endpoint().port());
  // The range holds just the busy port, because port + 1 is its excluded end. The search gives -1
  // even if port + 1 is free.
  EXPECT_EQ(NetPort::GetFirstAvailablePort(port, port + 1), -1);
  EXPECT_EQ(NetPort::GetFirstAvailablePort(port, port), -1);
}

TEST(NetPort, FirstAvailablePortTakesAPortOnceItIsReleased) {
  // Another process on this machine may take a released port at once: a few tries.
  bool found = false;
  for (int attempt = 0; attempt < 5 && !found; ++attempt) {
    asio::io_context io;
    auto udp =
        std::make_unique<asio::ip::udp::socket>(io, asio::ip::udp::endpoint{asio::ip::make_address("127.0.0.1"), 0});
    const auto port = static_cast<std::int32_t>(udp->local_endpoint().port());
    udp.reset();
    // Only the released port itself counts as a success.
    found = NetPort::GetFirstAvailablePort(port, port + 1) == port;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace net::server
