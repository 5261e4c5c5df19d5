// net_vs_enet: our client and server beside ENet's host and peer, doing the same work in one run
// on loopback: the round trip of one small message (median, p99), small reliable messages per
// second from one client, and 1 MiB delivered reliably from server to client. Prints one JSON
// object with each figure for both and the ratio ours / ENet.
//
//   net_vs_enet [--rounds N] [--messages M] [--mib-runs K]

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/client/udp_client.h"
#include "net/server/net_server.h"

namespace {

using namespace std::chrono;
using net::Bytes;
using net::NetCmd;
using net::Value;

struct Options {
  int rounds = 2000;    // round trips measured
  int messages = 2000;  // reliable messages counted
  int mibRuns = 5;      // 1 MiB transfers, the median is reported
};

// Reads the arguments as flag and value pairs. An unknown flag is skipped together with its value,
// and a last flag without a value is ignored.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    // atoi gives 0 for text that is not a number, and the minimums below then apply: "--rounds
    // abc" runs 10 rounds.
    const int v = std::atoi(argv[i + 1]);
    if (a == "--rounds") o.rounds = v;
    else if (a == "--messages") o.messages = v;
    else if (a == "--mib-runs") o.mibRuns = v;
  }
  o.rounds = std::max(o.rounds, 10);
  o.messages = std::max(o.messages, 10);
  o.mibRuns = std::max(o.mibRuns, 1);
  return o;
}

// The figures start at 0, so a stage that was not reached reports 0.
struct Figures {
  double rttMedianUs = 0, rttP99Us = 0, msgsPerSecond = 0, mibMs = 0;
};

// Sorts its own copy and cuts the index down to a whole number. With five samples, 0.5 picks index
// 2, the true median; with 2000 it picks index 999, the lower of the middle two.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Waits until `done` or `limit`; false on time-out.
template <class Done>
bool SpinUntil(Done done, milliseconds limit = milliseconds(30000)) {
  const auto deadline = steady_clock::now() + limit;
  while (!done()) {
    // The clock is read only after done() has failed, so a result that is already there counts
    // even past the deadline.
    if (steady_clock::now() > deadline) return false;
    // Yields rather than sleeps, because the length of a sleep would show up in the round-trip
    // times.
    std::this_thread::yield();
  }
  return true;
}

// Built once, on first use; the initialisation of a local static is thread-safe, which matters as
// the ENet server thread calls this too. The shifted term makes each 4096-byte block differ from
// the one before: byte 0 is 0, and byte 4096 is 28672 + 1, which wraps to 1.
const Bytes& Mebibyte() {
  static const Bytes data = [] {
    Bytes b(1 << 20);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    return b;
  }();
  return data;
}

// ---- ours ----

class BenchPlayer : public net::server::NetPlayer {};
class BenchScene : public net::server::NetScene<BenchPlayer> {
 public:
  using NetScene::NetScene;
};

class BenchServer : public net::server::UdpServer<BenchPlayer, BenchScene> {
 public:
  // Closes here, while counted and the handlers of this class still exist; a base destructor would
  // run after they are gone.
  ~BenchServer() override { Close(); }
  static void NetRpcs(net::RpcTable<BenchServer>& t) {
    // Ping is bound to the SafeCall command, the same one RunOurs sends it with.
    NET_RPC_CMD(t, BenchServer, Ping, NetCmd::SafeCall);
    NET_RPC(t, BenchServer, Count);
  }
  // Answers at once on the client's receiving thread (ThreadRpc), as ENet's peer gets it.
  void Ping(std::shared_ptr<BenchPlayer> caller, std::int32_t seq) {
    if (caller) Send(caller, NetCmd::ThreadRpc, "Pong", {Value(seq)});
  }
  void Count(std::int32_t) { ++counted; }
  void AddOwnRpcs() override { AddRpcHandle(Self(this), true); }
  // Raised by the Count handler and read by the measuring thread, hence atomic.
  std::atomic<std::int32_t> counted{0};
};

class PongHandler {
 public:
  static void NetRpcs(net::RpcTable<PongHandler>& t) { NET_RPC_CMD(t, PongHandler, Pong, NetCmd::ThreadRpc); }
  void Pong(std::int32_t seq) { last = seq; }
  // Starts at -1, so round 0 cannot look answered before its pong has come.
  std::atomic<std::int32_t> last{-1};
};

// Measures three stages on one connection: round trips, reliable messages, then large transfers. A
// failed connection returns the zero figures.
Figures RunOurs(const Options& o) {
  Figures f;
  BenchServer server;
  server.Start(0);
  auto client = std::make_shared<net::UdpClient>(false);
  auto pong = std::make_shared<PongHandler>();
  client->AddRpcHandle(pong);
  client->SetCloseWaitTime(1);
  auto task = client->Connect("127.0.0.1", server.Port.load(), {});
  // valid() is tested first, since get() may only be called on a future that has a result to wait
  // for.
  if (!task.valid() || !task.get()) {
    std::fprintf(stderr, "our client did not connect\n");
    return f;
  }
  // The lookup below needs the client's identity, so one call is sent and the run waits until
  // Identify() is no longer empty.
  client->Send(NetCmd::EntityRpc, "Hello", {});
  SpinUntil([&] { return !client->Identify().empty(); });
  const auto player = server.Players.Get(client->Identify());

  std::vector<double> rtt;
  for (std::int32_t seq = 0; seq < o.rounds; ++seq) {
    const auto t0 = steady_clock::now();
    client->Send(NetCmd::SafeCall, "Ping", {Value(seq)});
    // Waits for this exact number, so a late answer cannot end the wrong round: if 41 timed out,
    // its pong sets last to 41 while round 42 still waits for 42. Rounds that time out leave no
    // sample.
    if (!SpinUntil([&] { return pong->last.load() == seq; }, milliseconds(2000))) continue;
    rtt.push_back(duration<double, std::micro>(steady_clock::now() - t0).count());
  }
  f.rttMedianUs = Percentile(rtt, 0.5);
  f.rttP99Us = Percentile(rtt, 0.99);

  // The clock starts before the first send, so queueing the messages is part of the rate.
  const auto m0 = steady_clock::now();
  for (std::int32_t i = 0; i < o.messages; ++i) client->SendRT(NetCmd::ReliableTransport, "Count", {Value(i)});
  SpinUntil([&] { return server.counted.load() >= o.messages; }, milliseconds(120000));
  // Divides what was counted, not what was asked for, so after a time-out the rate still covers
  // only messages that arrived.
  f.msgsPerSecond = server.counted.load() / duration<double>(steady_clock::now() - m0).count();

  std::atomic<int> arrived{0};
  client->OnRevdRTDataBuffer.Subscribe([&](const Bytes& d) {
    // Only a buffer of the full size counts, so other reliable data cannot end a run.
    if (d.size() == Mebibyte().size()) ++arrived;
  });
  std::vector<double> mib;
  // One transfer at a time: run 0 waits for arrived to be 1, run 1 for 2. A null player skips the
  // stage.
  for (int run = 0; run < o.mibRuns && player; ++run) {
    const auto t0 = steady_clock::now();
    server.SendRT(player, net::RTCmd::PublicRT, net::SendRTProgress(), Mebibyte());
    // Stops at the first time-out, because a late arrival would shift the count for the runs after
    // it.
    if (!SpinUntil([&] { return arrived.load() == run + 1; })) break;
    mib.push_back(duration<double, std::milli>(steady_clock::now() - t0).count());
  }
  // With no finished transfer the figure keeps its 0.
  if (!mib.empty()) f.mibMs = Percentile(mib, 0.5);
  // The subscribed callback refers to the local arrived, so the client is closed while that still
  // exists.
  client->Close();
  return f;
}

// ---- ENet ----

class EnetServer {
 public:
  EnetServer() {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = 0;
    // Room for 8 peers with 3 channels, and Loop gives each channel a job: 0 echoes, 1 counts, 2
    // asks for the 1 MiB block.
    host_ = enet_host_create(&address, 8, 3, 0, 0);
    thread_ = std::thread([this] { Loop(); });
  }
  // The order matters: the loop must have ended before the host it services is destroyed.
  ~EnetServer() {
    stop_ = true;
    thread_.join();
    enet_host_destroy(host_);
  }
  [[nodiscard]] std::uint16_t Port() const { return host_->address.port; }
  std::atomic<int> counted{0};

 private:
  void Loop() {
    ENetEvent ev;
    while (!stop_) {
      // Waits at most 1 ms for an event, so a stop request is noticed soon.
      if (enet_host_service(host_, &ev, 1) <= 0) continue;
      if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
      if (ev.channelID == 0) {  // echo
        // Sent without the reliable flag, like the request. The flush below puts it on the wire
        // now instead of at the next service call.
        enet_peer_send(ev.peer, 0, enet_packet_create(ev.packet->data, ev.packet->dataLength, 0));
        enet_host_flush(host_);
      } else if (ev.channelID == 1) {
        ++counted;
      } else {  // the 1 MiB request
        enet_peer_send(ev.peer, 2, enet_packet_create(Mebibyte().data(), Mebibyte().size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
      }
      // A received packet belongs to the receiver, so all three branches end here to free it.
      enet_packet_destroy(ev.packet);
    }
  }

  ENetHost* host_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Repeats the three stages of RunOurs over ENet, with the same counts and time limits. The client
// host is driven from this thread alone.
Figures RunEnet(const Options& o) {
  Figures f;
  EnetServer server;
  ENetHost* host = enet_host_create(nullptr, 1, 3, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = server.Port();
  ENetPeer* peer = enet_host_connect(host, &address, 3, 0);
  ENetEvent ev;
  bool connected = false;
  // Up to 5000 service calls of at most 1 ms each, so about 5 s to connect.
  for (int i = 0; i < 5000 && !connected; ++i)
    connected = enet_host_service(host, &ev, 1) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT;
  if (!connected) {
    std::fprintf(stderr, "ENet client did not connect\n");
    return f;
  }
  std::int32_t lastSeq = -1;
  int mibArrived = 0;
  // Services the client host until `done` (returns false on time-out).
  auto serviceUntil = [&](auto done, milliseconds limit) {
    // The client host makes progress only inside enet_host_service, so waiting and receiving are
    // one loop. lastSeq and mibArrived are therefore plain variables, written and read on this
    // thread.
    const auto deadline = steady_clock::now() + limit;
    while (!done()) {
      if (steady_clock::now() > deadline) return false;
      if (enet_host_service(host, &ev, 1) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE) {
        // The length test ensures that the 4 bytes copied into lastSeq are really in the packet.
        if (ev.channelID == 0 && ev.packet->dataLength == 4) std::memcpy(&lastSeq, ev.packet->data, 4);
        if (ev.channelID == 2) ++mibArrived;
        enet_packet_destroy(ev.packet);
      }
    }
    return true;
  };

  std::vector<double> rtt;
  for (std::int32_t seq = 0; seq < o.rounds; ++seq) {
    const auto t0 = steady_clock::now();
    enet_peer_send(peer, 0, enet_packet_create(&seq, 4, 0));
    enet_host_flush(host);
    if (!serviceUntil([&] { return lastSeq == seq; }, milliseconds(2000))) continue;
    rtt.push_back(duration<double, std::micro>(steady_clock::now() - t0).count());
  }
  f.rttMedianUs = Percentile(rtt, 0.5);
  f.rttP99Us = Percentile(rtt, 0.99);

  const auto m0 = steady_clock::now();
  for (std::int32_t i = 0; i < o.messages; ++i) {
    enet_peer_send(peer, 1, enet_packet_create(&i, 4, ENET_PACKET_FLAG_RELIABLE));
    // Servicing after each send, without waiting, lets acknowledgements be handled and queued
    // messages go out while the rest are still being added.
    enet_host_service(host, &ev, 0);
  }
  enet_host_flush(host);
  // counted rises on the server's thread, but the host must still be serviced here, since
  // acknowledgements and resends depend on it.
  serviceUntil([&] { return server.counted.load() >= o.messages; }, milliseconds(120000));
  f.msgsPerSecond = server.counted.load() / duration<double>(steady_clock::now() - m0).count();

  std::vector<double> mib;
  for (int run = 0; run < o.mibRuns; ++run) {
    const auto t0 = steady_clock::now();
    const std::uint8_t go = 1;
    // One byte is enough, as the server looks only at the channel. The measured time includes this
    // request's trip.
    enet_peer_send(peer, 2, enet_packet_create(&go, 1, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
    if (!serviceUntil([&] { return mibArrived == run + 1; }, milliseconds(30000))) break;
    mib.push_back(duration<double, std::milli>(steady_clock::now() - t0).count());
  }
  if (!mib.empty()) f.mibMs = Percentile(mib, 0.5);
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host);
  return f;
}

// A figure where smaller is better (times) or larger is better (rates); the ratio is ours / ENet.
void Print(const char* name, double ours, double enet, bool last = false) {
  // A ratio of 0.00 stands for a missing ENet figure and avoids dividing by zero; 50 against 40
  // gives 1.25. The separator is left off after the last figure to keep the JSON valid.
  std::printf("\"%s\": {\"ours\": %.1f, \"enet\": %.1f, \"ratio\": %.2f}%s", name, ours, enet,
              enet > 0 ? ours / enet : 0.0, last ? "" : ", ");
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  // Must succeed before any ENet host is created; the matching deinitialise waits until RunEnet
  // has destroyed its hosts.
  if (enet_initialize() != 0) {
    std::fprintf(stderr, "ENet failed to initialise\n");
    return 1;
  }
  // The two sides run one after the other, so they do not compete for the processor.
  const Figures ours = RunOurs(o);
  const Figures enet = RunEnet(o);
  enet_deinitialize();
  std::printf("{");
  Print("rtt_median_us", ours.rttMedianUs, enet.rttMedianUs);
  Print("rtt_p99_us", ours.rttP99Us, enet.rttP99Us);
  Print("msgs_per_second", ours.msgsPerSecond, enet.msgsPerSecond);
  Print("mib_ms", ours.mibMs, enet.mibMs, true);
  std::printf("}\n");
  return 0;
}
