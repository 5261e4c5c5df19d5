#include "net/client/detail/asio_socket.h"

namespace net::detail {

asio::error_code ResolveIpv4(asio::io_context& io, const std::string& host, asio::ip::address_v4& out) {
  asio::error_code ec;
  out = asio::ip::make_address_v4(host, ec);
  if (!ec) return ec;
  asio::ip::udp::resolver resolver(io);
  const auto results = resolver.resolve(asio::ip::udp::v4(), host, "", ec);
  if (ec) return ec;
  if (results.empty()) return asio::error::host_not_found;
  out = results.begin()->endpoint().address().to_v4();
  return {};
}

}  // namespace net::detail
