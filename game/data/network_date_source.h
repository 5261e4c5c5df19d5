#pragma once
// Where the network clock gets the current date: something that fetches the "Date" header of
// a web response. The HTTP source asks a real server (worker thread); the simulated one answers
// from a scripted clock (headless simulations, tests). Main thread: Fetch starts a request and
// its completion runs from a later Poll.

#include <functional>
#include <string>

namespace game {

// The outcome of one fetch.
struct DateFetch {
  bool completed = false;  // a response arrived without error
  std::string error;       // why not, when !completed
  std::string date;        // the "Date" header's value; empty when the response had none
};

class INetworkDateSource {
 public:
  using Completion = std::function<void(const DateFetch&)>;
  virtual ~INetworkDateSource() = default;
  // Starts one fetch; `done` runs from a later Poll (never inside Fetch).
  virtual void Fetch(Completion done) = 0;
  // Runs the completions of the fetches finished so far. Called once per frame.
  virtual void Poll() = 0;
  // What is asked, for the log and the start screen (the URL).
  [[nodiscard]] virtual std::string Describe() const = 0;
};

}  // namespace game
