/*
 * Holds the process-wide server context behind one mutex. Readers get a copy, so a later set does
 * not change a server already constructed.
 */
#include "apps/idle_server/idle_servers.h"

#include <mutex>

namespace idle_server {
namespace {
std::mutex& ContextLock() {
  static std::mutex lock;
  return lock;
}
ServerContext& Context() {
  static ServerContext context;
  return context;
}
}  // namespace

void SetServerContext(ServerContext context) {
  std::lock_guard lock(ContextLock());
  Context() = std::move(context);
}

ServerContext CurrentServerContext() {
  std::lock_guard lock(ContextLock());
  return Context();
}

}  // namespace idle_server
