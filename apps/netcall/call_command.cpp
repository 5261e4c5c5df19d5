/*
 * Sends one remote call to a server and prints the calls that come back. RunCall checks the
 * address and encodes the payload before it opens a connection, then sends an empty frame, queues
 * the call and waits. Frames reach CallPrinter through the client's receive event, and its mutex
 * and condition variable pass the finished state to the waiting thread. One deadline covers both
 * connecting and waiting.
 */
#include "apps/netcall/call_command.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>

#include "apps/netcall/netcall.h"
#include "net/client/tcp_client.h"
#include "net/client/udp_client.h"
#include "net/share/frame.h"

namespace netcall {
namespace {

// The calls that arrive, printed in order; `done` once the awaited one is among them.
class CallPrinter {
 public:
  CallPrinter(std::ostream& out, std::optional<std::string> wait) : out_(out), wait_(std::move(wait)) {}

  void OnFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
    if (!net::IsCallCommand(cmd)) return;
    std::string line;
    std::optional<std::string> name;
    // A payload that cannot be decoded becomes an error line instead of an exception thrown into
    // the client's receive event. Its name stays empty, so it ends the run only when no particular
    // call is awaited.
    try {
      line = DecodePayload(Format::NetConvert, payload, &name);
    } catch (const std::exception& e) {
      line = std::string("{\"error\":\"undecodable call: ") + e.what() + "\"}";
    }
    std::lock_guard lock(mutex_);
    out_ << line << '\n' << std::flush;
    if (!wait_ || (name && *name == *wait_)) {
      done_ = true;
      cv_.notify_all();
    }
  }
  bool WaitDone(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The predicate also covers a call that arrived before the wait began, and it ignores spurious
    // wake-ups.
    return cv_.wait_until(lock, deadline, [this] { return done_; });
  }

 private:
  std::ostream& out_;
  std::optional<std::string> wait_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
};

std::shared_ptr<net::NetClientBase> MakeClient(bool tcp) {
  if (tcp) return std::make_shared<net::TcpClient>(true);
  return std::make_shared<net::UdpClient>(true);
}

}  // namespace

HostPort ParseHostPort(const std::string& address) {
  // Splitting at the last colon lets the host contain colons itself: ::1:7000 gives host ::1 and
  // port 7000.
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) throw NetcallError("'" + address + "' is not HOST:PORT");
  HostPort hp{address.substr(0, colon), 0};
  const std::string port = address.substr(colon + 1);
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), hp.port);
  // The number must use up the whole text, so 80x fails, as does an empty port.
  if (ec != std::errc() || end != port.data() + port.size() || hp.port < 1 || hp.port > 65535)
    throw NetcallError("'" + port + "' is not a port (1 to 65535)");
  return hp;
}

int RunCall(const CallOptions& options, std::ostream& out, std::ostream& err) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<std::int64_t>(options.timeoutSeconds * 1000));
  HostPort target;
  net::Bytes payload;
  try {
    target = ParseHostPort(options.address);
    payload = ParseHex(Encode(Format::NetConvert, options.name, options.args));
  } catch (const std::exception& e) {
    err << "netcall: " << e.what() << '\n';
    return 1;
  }
  if (payload.empty()) {
    err << "netcall: the call cannot be encoded\n";
    return 1;
  }

  CallPrinter printer(out, options.wait);  // outlives the client that calls it
  auto client = MakeClient(options.tcp);
  // The connection attempt gets at most 5 seconds of the total: the default of 10 s gives 5000 ms.
  // A tiny time-out such as 0.0004 s would truncate to 0, so the next line raises it to 1 ms.
  const auto connectMs = static_cast<std::int32_t>(std::min(options.timeoutSeconds * 1000, 5000.0));
  client->SetConnectTimeout(std::max(connectMs, 1));
  client->SetCloseWaitTime(50);
  client->OnRevdBufferHandle.Subscribe(
      [&printer](std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count) {
        printer.OnFrame(cmd, buffer.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
      });

  auto task = client->Connect(target.host, target.port, {});
  // The order matters: get is reached only once the future is valid and ready, so it cannot block
  // past the deadline.
  if (!task.valid() || task.wait_until(deadline) != std::future_status::ready || !task.get()) {
    client->Close();
    err << "netcall: could not connect to " << options.address << '\n';
    return 1;
  }
  client->Send(net::Bytes{});  // the game's client announces itself with one empty raw frame
  net::SendBuffer call;
  call.cmd = net::NetCmd::CallRpc;
  call.buffer = std::move(payload);
  client->QueueFrame(std::move(call));

  const bool done = printer.WaitDone(deadline);
  client->Close();
  if (!done) {
    err << "netcall: " << (options.wait ? "no call named " + *options.wait : std::string("no call"))
        << " arrived within " << options.timeoutSeconds << " s\n";
    return 1;
  }
  return 0;
}

}  // namespace netcall
