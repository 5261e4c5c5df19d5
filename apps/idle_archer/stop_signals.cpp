#include "apps/idle_archer/stop_signals.h"

#include <semaphore.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace idle_archer {
namespace {

std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
sem_t g_signalled;  // posted by the handler (sem_post is async-signal-safe)
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int sig) {
  if (g_stop.exchange(true)) _exit(ForcedExitStatus(sig));  // asked twice: no more waiting
  g_signal.store(sig);
  sem_post(&g_signalled);
}

}  // namespace

const std::atomic<bool>& StopRequested() { return g_stop; }

int ForcedExitStatus(int signal) { return 128 + signal; }

void InstallStopSignals(std::chrono::milliseconds grace) {
  sem_init(&g_signalled, 0, 0);
  std::thread([grace] {
    while (sem_wait(&g_signalled) != 0) {
    }
    std::this_thread::sleep_for(grace);
    _exit(ForcedExitStatus(g_signal.load()));  // the loop did not end in time
  }).detach();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace idle_archer
