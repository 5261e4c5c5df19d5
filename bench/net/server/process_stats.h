#pragma once
// CPU time of this process's threads and its resident memory, read from /proc, for the
// network benchmarks that run a server in the same process as its load.

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace benchstats {

struct CpuSample {
  double seconds = 0;  // user + system time
};

// CPU seconds of every thread of this process except those named `exclude` (the load side).
inline CpuSample SampleServerThreads(const std::string& exclude = "LoadClients") {
  CpuSample sample;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return sample;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string base = std::string("/proc/self/task/") + entry->d_name;
    std::string comm;
    std::getline(std::ifstream(base + "/comm"), comm);
    if (comm == exclude) continue;
    std::string stat;
    std::getline(std::ifstream(base + "/stat"), stat);
    // Fields after the command name, which is in parentheses and may hold spaces.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    sample.seconds += static_cast<double>(utime + stime) / tick;
  }
  closedir(dir);
  return sample;
}

// VmRSS of this process in MiB.
inline double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace benchstats
