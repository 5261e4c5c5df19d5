#include "game/session/save_failure_notice.h"

#include "engine/core/object.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_color.h"

namespace game {
namespace {

// The manager whose latest write failed (a weak handle: a new game starts without a failure).
engine::Ref<IdleManager> g_failing;

}  // namespace

void SaveFailureNotice::Report(IdleManager& manager, bool written) {
  if (written) {
    if (g_failing.get() == &manager) g_failing = nullptr;
    return;
  }
  if (g_failing.get() == &manager) return;
  g_failing = &manager;
  manager.ShowMsg(kSaveFailed, IdleColor::Red());
}

bool SaveFailureNotice::Failing(const IdleManager& manager) { return g_failing.get() == &manager; }

}  // namespace game
