#pragma once
// How the game is asked to end from outside: SIGINT (Ctrl+C), SIGTERM and SIGHUP (its terminal
// closed) set the stop flag that the frame loop checks, after which the game saves and exits.
// A game whose loop no longer reaches that check (frozen in one frame) is ended anyway: a
// watchdog exits the process `grace` after the first signal, and a second signal ends it at
// once; the last save written before stays on disk. Install once, from the main thread.

#include <atomic>
#include <chrono>

namespace idle_archer {

inline constexpr std::chrono::milliseconds kStopGrace{10000};

// The flag the frame loop polls; true once a stop signal arrived.
[[nodiscard]] const std::atomic<bool>& StopRequested();
void InstallStopSignals(std::chrono::milliseconds grace = kStopGrace);
// Exit status of a process ended by the watchdog or a second signal: 128 + the signal.
[[nodiscard]] int ForcedExitStatus(int signal);

}  // namespace idle_archer
