#pragma once
// Runs a program as a child process with its standard error in a file, for the tests of the
// server program itself. The destructor ends a child still running (by its own pid).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace idle_server::test {

class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath) : stderrPath_(stderrPath) {
    pid_ = ::fork();
    if (pid_ == 0) {
      FILE* err = std::fopen(stderrPath.c_str(), "w");
      if (err) ::dup2(::fileno(err), STDERR_FILENO);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal) { ::kill(pid_, signal); }
  // The exit status once the child has ended within `limit`; nullopt while it runs.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }
  [[nodiscard]] std::string Stderr() const {
    std::ifstream in(stderrPath_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string stderrPath_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace idle_server::test
