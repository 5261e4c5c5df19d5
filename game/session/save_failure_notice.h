#pragma once
// Tells the player when saving fails: a red toast at the first failed write of a run of
// failures (one toast, not one per autosave), again after a write has succeeded in between.
// The game keeps retrying at its next save. Main thread: a writer on another thread hands
// its result to the main thread and reports it here.

#include <string>

namespace game {

class IdleManager;

class SaveFailureNotice {
 public:
  static constexpr const char* kSaveFailed = "存档失败，进度未能保存，将自动重试";

  // The outcome of one write of `manager`'s save; `error` is logged by the writer.
  static void Report(IdleManager& manager, bool written);
  // Whether the latest write of `manager`'s save failed.
  [[nodiscard]] static bool Failing(const IdleManager& manager);
};

}  // namespace game
