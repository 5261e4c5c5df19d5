#include <memory>

#include "net/client/detail/asio_socket.h"
#include "net/client/detail/io_runner.h"
#include "net/client/net_client_base.h"

namespace net {

namespace {

// One attempt's outcome, settled once by whichever completion comes first.
struct Attempt {
  std::atomic<bool> done{false};
  std::promise<bool> promise;
  ConnectTask task = promise.get_future().share();
  ConnectCallback result;

  // True for the one caller that settles the attempt.
  bool Settle() { return !done.exchange(true); }
  void Finish(bool outcome) {
    if (result) result(outcome);
    promise.set_value(outcome);
  }
};

ConnectTask Reported(bool outcome, const ConnectCallback& result) {
  if (result) result(outcome);
  std::promise<bool> p;
  p.set_value(outcome);
  return p.get_future().share();
}

}  // namespace

ConnectTask NetClientBase::Connect() { return Connect(Host(), Port(), {}); }

ConnectTask NetClientBase::Connect(ConnectCallback result) { return Connect(Host(), Port(), std::move(result)); }

ConnectTask NetClientBase::Connect(const std::string& host, std::int32_t port, ConnectCallback result) {
  openClient_.store(true);
  ClaimInstance();
  if (HasSocket()) {
    if (Connected()) {
      if (result) result(true);
      return {};
    }
    DropSocket();
    SetState(ConnectState::ConnectLost);
    LogHandle("服务器连接中断!");
    AbortedThread();
    if (result) result(false);
    return {};
  }
  SetHost(host);
  SetPort(port);
  const std::uint64_t attempt = ++connectAttempt_;
  return ConnectResult(host, port, [this, attempt, result = std::move(result)](bool outcome) {
    // An attempt that Close (or a newer Connect) overtook changes no state.
    if (attempt == connectAttempt_.load()) OnConnected(outcome);
    if (result) result(outcome);
  });
}

void NetClientBase::OnConnected(bool result) {
  if (!openClient_.load()) return;  // closed while the attempt ran: the closed state stands
  if (result) {
    heart_.store(0);  // a fresh link owes no heartbeats (a count left by a lost one would reconnect it)
    currFrequency_.store(0);
    SetState(ConnectState::Connected);
    LogHandle("成功连接服务器...");
    return;
  }
  SetState(ConnectState::ConnectFailed);
  LogHandle("服务器尚未开启或连接IP端口错误!");
  if (!UseMainThread()) StartThread("UpdateHandle", [this](std::stop_token s) { UpdateLoop(s); });
}

// UDP: the socket's peer is fixed; a SendHeartbeat probe goes out every 100 ms until any
// datagram arrives (accepted) or ConnectTimeout passes or the socket fails (refused).
ConnectTask NetClientBase::ConnectResult(const std::string& host, std::int32_t port, ConnectCallback result) {
  Io().Start();
  auto& io = Io().Context();
  asio::ip::address_v4 address;
  if (port < 1 || port > 65535 || detail::ResolveIpv4(io, host, address)) return Reported(false, result);

  auto socket = std::make_shared<detail::UdpSocket>(io);
  const asio::error_code openError = socket->WithSocket([&](asio::ip::udp::socket& s) {
    asio::error_code ec;
    s.open(asio::ip::udp::v4(), ec);
    if (!ec) s.connect({address, static_cast<std::uint16_t>(port)}, ec);
    return ec;
  });
  if (openError) return Reported(false, result);
  SetSocket(socket);

  auto attempt = std::make_shared<Attempt>();
  attempt->result = std::move(result);
  auto probe = std::make_shared<asio::steady_timer>(io);
  auto timeout = std::make_shared<asio::steady_timer>(io);
  const auto probeFrame = std::make_shared<const Bytes>(BuildClientFrame(NetCmd::SendHeartbeat, {}));

  auto fail = [this, attempt, socket, probe, timeout] {
    if (!attempt->Settle()) return;
    probe->cancel();
    timeout->cancel();
    DropSocket(socket);
    attempt->Finish(false);
  };
  auto sendProbe = std::make_shared<std::function<void()>>();
  *sendProbe = [attempt, socket, probe, probeFrame, weak = std::weak_ptr(sendProbe)] {
    if (attempt->done.load()) return;
    (void)socket->Send(*probeFrame);
    probe->expires_after(std::chrono::milliseconds(100));
    probe->async_wait([weak](const asio::error_code& ec) {
      if (ec) return;
      if (auto next = weak.lock()) (*next)();
    });
  };
  auto buffer = std::make_shared<Bytes>(1024);
  const bool armed =
      socket->Receive(buffer, [this, attempt, probe, timeout, fail, sendProbe](const std::error_code& ec, std::size_t) {
        (void)sendProbe;                               // keeps the probe loop alive until the attempt is over
        if (ec || !openClient_.load()) return fail();  // refused, or closed while it ran
        if (!attempt->Settle()) return;
        probe->cancel();
        timeout->cancel();
        SetConnected(true);
        StartupThread();
        attempt->Finish(true);
      });
  if (!armed) {
    fail();
    return attempt->task;
  }
  timeout->expires_after(std::chrono::milliseconds(ConnectTimeout()));
  timeout->async_wait([fail](const asio::error_code& ec) {
    if (!ec) fail();
  });
  asio::post(io, [sendProbe] { (*sendProbe)(); });
  return attempt->task;
}

}  // namespace net
