// server_load: a UdpServer with an echo procedure in this process, and N simulated clients that
// speak the protocol from one Asio thread (not a thread per client): they are admitted, answer
// heartbeats, call "Echo" at a rate and count the replies. Prints one JSON object.
//
//   server_load --clients N --seconds S --rate R [--silent] [--over K]
//
// --silent: the clients fall silent once admitted; reports how long the server took to remove
// them all. --over K: OnlineLimit is N and N + K clients try; reports the refusals.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "bench/net/server/process_stats.h"
#include "net/server/net_server.h"
#include "net/share/call_payload.h"
#include "net/share/frame.h"
#include "net/share/netconvert.h"

namespace {

using namespace std::chrono;
using net::Bytes;
using net::NetCmd;

class LoadPlayer : public net::server::NetPlayer {};
class LoadScene : public net::server::NetScene<LoadPlayer> {
 public:
  using NetScene::NetScene;
};

class EchoServer : public net::server::UdpServer<LoadPlayer, LoadScene> {
 public:
  ~EchoServer() override { Close(); }
  static void NetRpcs(net::RpcTable<EchoServer>& t) { NET_RPC_CMD(t, EchoServer, Echo, NetCmd::SafeCall); }
  void Echo(std::shared_ptr<LoadPlayer> caller, std::int32_t seq) {
    if (caller) Send(caller, "EchoBack", {net::Value(seq)});
  }
  void AddOwnRpcs() override { AddRpcHandle(Self(this), true); }
};

struct Options {
  int clients = 100;
  double seconds = 10;
  double rate = 1;
  bool silent = false;
  int over = 0;
};

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--clients") o.clients = std::atoi(next());
    else if (a == "--seconds") o.seconds = std::atof(next());
    else if (a == "--rate") o.rate = std::atof(next());
    else if (a == "--silent") o.silent = true;
    else if (a == "--over") o.over = std::atoi(next());
    else {
      std::fprintf(stderr, "usage: server_load --clients N --seconds S --rate R [--silent] [--over K]\n");
      std::exit(2);
    }
  }
  if (o.clients < 1 || o.seconds <= 0 || o.rate <= 0 || o.over < 0) {
    std::fprintf(stderr, "clients, seconds and rate must be positive, over not negative\n");
    std::exit(2);
  }
  return o;
}

// One simulated client: a socket, one receive outstanding, and what it saw.
struct SimClient {
  explicit SimClient(asio::io_context& io) : socket(io) {}
  asio::ip::udp::socket socket;
  asio::ip::udp::endpoint from;
  std::array<std::uint8_t, 2048> buffer{};  // the server's answers here are small
  bool admitted = false;
  bool refused = false;
  bool silent = false;
  steady_clock::time_point nextCall{};
  std::int32_t seq = 0;
};

class Generator {
 public:
  Generator(int count, std::uint16_t serverPort, double rate)
      : server_(asio::ip::make_address("127.0.0.1"), serverPort), period_(duration<double>(1.0 / rate)) {
    for (int i = 0; i < count; ++i) {
      auto c = std::make_unique<SimClient>(io_);
      c->socket.open(asio::ip::udp::v4());
      c->socket.bind(asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
      clients_.push_back(std::move(c));
    }
    for (auto& c : clients_) Receive(*c);
  }

  // Sends the first frame of every client not admitted or refused yet, as a client that got no
  // answer tries again.
  void Admit() {
    const Bytes hello = net::BuildClientFrame(NetCmd::EntityRpc, net::NetConvert::Serialize("Hello", {}));
    for (auto& c : clients_)
      if (!c->admitted && !c->refused) Send(*c, hello);
  }
  void StartCalls() {
    // Spread the calls over the period so they do not all leave in the same tick.
    const auto start = steady_clock::now();
    for (std::size_t i = 0; i < clients_.size(); ++i)
      clients_[i]->nextCall =
          start + duration_cast<steady_clock::duration>(period_ * (static_cast<double>(i) / clients_.size()));
    calling_ = true;
  }
  void StopCalls() { calling_ = false; }
  void Silence() {
    for (auto& c : clients_) c->silent = true;
  }

  // Runs the io loop on this thread until `until`, sending due calls every millisecond.
  void RunUntil(steady_clock::time_point until) {
    while (steady_clock::now() < until) {
      io_.run_for(milliseconds(1));
      if (calling_) SendDueCalls();
    }
  }

  [[nodiscard]] int Admitted() const {
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->admitted; }));
  }
  [[nodiscard]] int Refused() const {
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c->refused; }));
  }
  std::int64_t callsSent = 0;
  std::int64_t repliesReceived = 0;

 private:
  void Send(SimClient& c, const Bytes& frame) {
    asio::error_code ec;
    c.socket.send_to(asio::buffer(frame), server_, 0, ec);
  }

  void SendDueCalls() {
    const auto now = steady_clock::now();
    for (auto& c : clients_) {
      if (!c->admitted || c->silent || now < c->nextCall) continue;
      c->nextCall += duration_cast<steady_clock::duration>(period_);
      Send(*c, net::BuildClientFrame(NetCmd::SafeCall, net::NetConvert::Serialize("Echo", {net::Value(++c->seq)})));
      ++callsSent;
    }
  }

  void Receive(SimClient& c) {
    c.socket.async_receive_from(asio::buffer(c.buffer), c.from, [this, &c](const asio::error_code& ec, std::size_t n) {
      if (ec) return;
      Handle(c, std::span<const std::uint8_t>(c.buffer.data(), n));
      Receive(c);
    });
  }

  void Handle(SimClient& c, std::span<const std::uint8_t> d) {
    if (d.size() < 7) return;
    switch (d[0]) {
      case NetCmd::Identify:
        if (!c.admitted) {
          c.admitted = true;
          Send(c, net::BuildClientFrame(NetCmd::ReliableCallback, net::BuildAckPayload({1, true, NetCmd::Identify})));
        }
        break;
      case NetCmd::SendHeartbeat:
        if (!c.silent) Send(c, net::BuildClientFrame(NetCmd::RevdHeartbeat, {}));
        break;
      case NetCmd::CallRpc: ++repliesReceived; break;
      case NetCmd::BlockConnection: c.refused = true; break;
      default: break;
    }
  }

  asio::io_context io_;
  asio::ip::udp::endpoint server_;
  duration<double> period_;
  std::vector<std::unique_ptr<SimClient>> clients_;
  bool calling_ = false;
};

void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  RaiseFileLimit();
  pthread_setname_np(pthread_self(), "LoadClients");
  EchoServer server;
  server.OnlineLimit = o.clients;
  server.LineUp = o.clients + o.over + 1;
  server.Start(0);

  const int total = o.clients + o.over;
  Generator gen(total, static_cast<std::uint16_t>(server.Port.load()), o.rate);
  const double idleRss = benchstats::ResidentMegabytes();  // server and clients, nobody admitted
  const auto admitDeadline = steady_clock::now() + seconds(30);
  while (steady_clock::now() < admitDeadline && gen.Admitted() + gen.Refused() < total) {
    gen.Admit();
    gen.RunUntil(steady_clock::now() + milliseconds(500));
  }
  gen.RunUntil(steady_clock::now() + milliseconds(300));  // late refusals and acknowledgements

  std::printf("{\"clients\": %d, \"clients_admitted\": %d, \"server_online\": %d", total, gen.Admitted(),
              server.OnlinePlayers());
  if (o.over > 0) std::printf(", \"block_connection_refusals\": %d", gen.Refused());

  if (o.silent) {
    gen.Silence();
    const auto silentFrom = steady_clock::now();
    const auto limit = silentFrom + seconds(120);
    while (steady_clock::now() < limit && server.OnlinePlayers() > 0)
      gen.RunUntil(steady_clock::now() + milliseconds(10));
    std::printf(", \"removed_after_seconds\": %.2f, \"still_online\": %d",
                duration<double>(steady_clock::now() - silentFrom).count(), server.OnlinePlayers());
  } else {
    const benchstats::CpuSample before = benchstats::SampleServerThreads();
    const auto from = steady_clock::now();
    gen.StartCalls();
    gen.RunUntil(from + duration_cast<steady_clock::duration>(duration<double>(o.seconds)));
    const double wall = duration<double>(steady_clock::now() - from).count();
    const benchstats::CpuSample after = benchstats::SampleServerThreads();
    gen.StopCalls();
    gen.RunUntil(steady_clock::now() + seconds(1));  // replies still under way
    std::printf(
        ", \"seconds\": %.1f, \"calls_sent\": %lld, \"replies_received\": %lld, \"replies_lost\": %lld"
        ", \"server_cpu_per_second\": %.3f, \"server_still_online\": %d",
        wall, static_cast<long long>(gen.callsSent), static_cast<long long>(gen.repliesReceived),
        static_cast<long long>(gen.callsSent - gen.repliesReceived), (after.seconds - before.seconds) / wall,
        server.OnlinePlayers());
  }
  std::printf(", \"server_rss_mb\": %.1f, \"rss_before_admission_mb\": %.1f}\n", benchstats::ResidentMegabytes(),
              idleRss);
  server.Close();
  return 0;
}
