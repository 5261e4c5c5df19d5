// The network client against a minimal loopback echo peer, beside ENet on the same loopback:
// call round trip (median, p99), calls one client can push per second, and a 1 MiB reliable
// transfer. After the runs a summary prints the figures and the ratios to ENet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "bench/net/client/echo_peer.h"
#include "bench/net/client/enet_peer.h"
#include "net/client/udp_client.h"
#include "net/share/netconvert.h"
#include "net/share/rpc.h"

namespace net::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Figures kept for the summary, by name.
std::map<std::string, double>& Figures() {
  // A function-local static is built on first use and shared by the benchmarks and PrintSummary.
  // The map keeps the names sorted, which fixes the order of the printed list.
  static std::map<std::string, double> figures;
  return figures;
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
  return samples[at];
}

// Stores each figure twice: as a counter on the benchmark's own line and in Figures for the
// summary. The keys are built from who, so "client" gives "client rtt median us"; PrintSummary
// looks up exactly these texts, and a change here must be made there too.
void ReportLatency(benchmark::State& state, const std::string& who, const std::vector<double>& us) {
  const double median = Percentile(us, 0.5), p99 = Percentile(us, 0.99);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  Figures()[who + " rtt median us"] = median;
  Figures()[who + " rtt p99 us"] = p99;
}

// Counts the echoed calls; the dispatch worker runs them.
struct EchoSink {
  static void NetRpcs(RpcTable<EchoSink>& t) { NET_RPC(t, EchoSink, Echo); }
  void Echo(std::int32_t) {
    {
      // The inner scope releases the mutex before notify_all, so a woken waiter can take it at
      // once.
      std::lock_guard lock(mutex);
      ++count;
    }
    cv.notify_all();
  }
  // n is a running total since the sink was made, not a number of new calls: the third round trip
  // waits for 3. Returns false if the total is not reached within 5 s.
  bool WaitFor(std::int64_t n) {
    std::unique_lock lock(mutex);
    // The predicate is tested under the lock before sleeping, so an echo that came before this
    // call is not missed.
    return cv.wait_for(lock, std::chrono::seconds(5), [&] { return count >= n; });
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::int64_t count = 0;
};

// Member order matters: peer is built first, so its port exists when the client connects, and it
// is destroyed last, after the destructor has closed the client.
struct ConnectedClient {
  EchoPeer peer;
  std::shared_ptr<UdpClient> client = std::make_shared<UdpClient>(false);
  std::shared_ptr<EchoSink> sink = std::make_shared<EchoSink>();
  ConnectedClient() {
    client->SetCloseWaitTime(10);
    // The sink is attached before connecting, so it is in place before the first echo can arrive.
    client->AddRpcHandle(sink);
    // get() blocks until the attempt has ended; a false result becomes an exception, so no
    // benchmark runs on a dead connection.
    if (!client->Connect("127.0.0.1", peer.Port(), {}).get()) throw std::runtime_error("connect failed");
  }
  ~ConnectedClient() { client->Close(); }
};

// The bytes NetConvert makes for the same Echo call. The ENet runs fetch them before their loops,
// so encoding stays out of their timed part.
const Bytes& SamplePayload() {
  static const Bytes payload = NetConvert::Serialize("Echo", {Value(std::int32_t{1})});
  return payload;
}

void BM_ClientCallRoundTrip(benchmark::State& state) {
  ConnectedClient c;
  std::vector<double> us;
  std::int64_t sent = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    c.client->Send("Echo", {Value(std::int32_t{1})});
    // sent is raised before the wait, so it equals the total the sink should have reached; one
    // call is in flight at a time.
    if (!c.sink->WaitFor(++sent)) state.SkipWithError("echo lost");
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    us.push_back(elapsed);
    // Manual time is given in seconds while elapsed is in microseconds: 250 becomes 0.00025.
    state.SetIterationTime(elapsed / 1e6);
  }
  ReportLatency(state, "client", us);
}
// The fixed count gives 2000 samples, enough for the p99 to have 20 slower samples above it.
BENCHMARK(BM_ClientCallRoundTrip)->UseManualTime()->Iterations(2000);

void BM_EnetReliableRoundTrip(benchmark::State& state) {
  EnetEcho e;
  std::vector<double> us;
  const Bytes& payload = SamplePayload();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.Send(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE);
    // Receive also drives the client host while it waits; ENet does its protocol work inside such
    // calls.
    if (!e.Receive(5000)) state.SkipWithError("echo lost");
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    us.push_back(elapsed);
    state.SetIterationTime(elapsed / 1e6);
  }
  ReportLatency(state, "enet", us);
}
BENCHMARK(BM_EnetReliableRoundTrip)->UseManualTime()->Iterations(2000);

constexpr std::int64_t kBurst = 20000;

// Calls queued at once; the time until the peer has counted them (or 5 s).
void BM_ClientCallsPerSecond(benchmark::State& state) {
  ConnectedClient c;
  // With echo off the peer only counts, so returning frames do not compete with the burst.
  c.peer.echo = false;
  double rate = 0, lost = 0;
  for (auto _ : state) {
    // The peer's counter keeps growing over the iterations, so each one measures from its own
    // starting value.
    const auto before = c.peer.calls.load();
    const auto t0 = Clock::now();
    for (std::int64_t i = 0; i < kBurst; ++i) c.client->Send("Echo", {Value(std::int32_t{1})});
    const auto deadline = t0 + std::chrono::seconds(5);
    // If even one call is missing, the loop runs to the deadline. With 19000 of 20000 counted
    // after 5 s, the rate is 3800 per second and lost is 1000.
    while (c.peer.calls.load() - before < kBurst && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto got = c.peer.calls.load() - before;
    // Overwritten on each pass, so the counters and the summary show the last iteration, not a
    // mean.
    rate = static_cast<double>(got) / seconds;
    lost = static_cast<double>(kBurst - got);
    state.SetIterationTime(seconds);
  }
  state.counters["calls_per_s"] = rate;
  state.counters["lost"] = lost;
  Figures()["client calls per s"] = rate;
}
BENCHMARK(BM_ClientCallsPerSecond)->UseManualTime()->Iterations(3);

void BM_EnetUnreliablePacketsPerSecond(benchmark::State& state) {
  EnetEcho e;
  e.echo = false;
  const Bytes& payload = SamplePayload();
  double rate = 0, lost = 0;
  for (auto _ : state) {
    const auto before = e.packets.load();
    const auto t0 = Clock::now();
    for (std::int64_t i = 0; i < kBurst; ++i) {
      e.Send(payload.data(), payload.size(), ENET_PACKET_FLAG_UNSEQUENCED);
      // Services the host at i = 0, 64, 128 and so on, so incoming protocol traffic is handled
      // during the burst without paying for a service call per packet.
      if (i % 64 == 0) e.Service();
    }
    // This wait polls the host instead of sleeping, because the client host has no thread of its
    // own to move its traffic.
    const auto deadline = t0 + std::chrono::seconds(5);
    while (e.packets.load() - before < kBurst && Clock::now() < deadline) e.Service();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto got = e.packets.load() - before;
    rate = static_cast<double>(got) / seconds;
    lost = static_cast<double>(kBurst - got);
    state.SetIterationTime(seconds);
  }
  state.counters["packets_per_s"] = rate;
  state.counters["lost"] = lost;
  Figures()["enet packets per s"] = rate;
}
BENCHMARK(BM_EnetUnreliablePacketsPerSecond)->UseManualTime()->Iterations(3);

// One 1 MiB reliable transfer until the sender hears it complete.
void BM_ClientReliable1MiB(benchmark::State& state) {
  ConnectedClient c;
  const Bytes data(1 << 20, 7);
  double ms = 0;
  for (auto _ : state) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    const auto t0 = Clock::now();
    c.client->SendRT(
        RTCmd::PublicRT,
        [&](float, RTState s) {
          // The callback also hears of other states; only Complete ends the wait. done is set
          // under the mutex that the waiting side holds while testing it.
          if (s != RTState::Complete) return;
          std::lock_guard lock(m);
          done = true;
          cv.notify_all();
        },
        data);
    std::unique_lock lock(m);
    // Because the predicate reads done, a transfer that completes before this line returns at
    // once.
    if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) state.SkipWithError("transfer lost");
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    ms = seconds * 1000;
    state.SetIterationTime(seconds);
  }
  state.counters["ms"] = ms;
  Figures()["client 1MiB ms"] = ms;
}
BENCHMARK(BM_ClientReliable1MiB)->UseManualTime()->Iterations(20);

// One 1 MiB reliable packet until the echo host has received all of it.
void BM_EnetReliable1MiB(benchmark::State& state) {
  EnetEcho e;
  e.echo = false;
  const Bytes data(1 << 20, 7);
  double ms = 0;
  for (auto _ : state) {
    // ENet reports a fragmented packet once, after joining it, so a single step of this counter
    // means the whole 1 MiB has arrived.
    const auto before = e.packets.load();
    const auto t0 = Clock::now();
    e.Send(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
    const auto deadline = t0 + std::chrono::seconds(10);
    while (e.packets.load() == before && Clock::now() < deadline) e.Service();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    ms = seconds * 1000;
    state.SetIterationTime(seconds);
  }
  state.counters["ms"] = ms;
  Figures()["enet 1MiB ms"] = ms;
}
BENCHMARK(BM_EnetReliable1MiB)->UseManualTime()->Iterations(20);

// Prints every stored figure, then the four ratios, whose names must match the keys the benchmarks
// wrote.
void PrintSummary() {
  auto& f = Figures();
  const auto ratio = [&](const std::string& a, const std::string& b) {
    // Gives 0 when either figure is absent, as after a filtered run, or when the divisor is 0. The
    // count tests come first because operator[] would add the missing name to the map. For
    // example, 60 against 40 prints 1.50.
    return f.count(a) && f.count(b) && f[b] > 0 ? f[a] / f[b] : 0.0;
  };
  std::printf("\nsummary, ratios client / ENet (times: below 1 is faster; rates: above 1 is faster)\n");
  for (const auto& [name, value] : f) std::printf("  %-22s %12.1f\n", name.c_str(), value);
  std::printf("  rtt median ratio        %8.2f\n", ratio("client rtt median us", "enet rtt median us"));
  std::printf("  rtt p99 ratio           %8.2f\n", ratio("client rtt p99 us", "enet rtt p99 us"));
  std::printf("  calls/s ratio           %8.2f\n", ratio("client calls per s", "enet packets per s"));
  std::printf("  1 MiB time ratio        %8.2f\n", ratio("client 1MiB ms", "enet 1MiB ms"));
}

}  // namespace
}  // namespace net::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A mistyped option ends the program with code 1 before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Must follow the runs, since they are what fills Figures.
  net::bench::PrintSummary();
  return 0;
}
