#pragma once
// Where the save file's writes go: straight to the disk in the calling thread (the default), or,
// once the game turns it on, to a writer thread of their own (BackgroundSaveWriter), so that
// no frame waits for the disk: the main thread only encodes. The outcomes of background writes
// are logged and reach SaveFailureNotice on the main thread, at the next write or at Finish.
// Main thread.

#include <cstdint>
#include <vector>

namespace game {

class IdleManager;

class SaveWrites {
 public:
  // On: later writes go to the writer thread. Off: waits for the writes handed over first.
  static void UseBackground(bool on);
  [[nodiscard]] static bool InBackground();
  // Writes `bytes` as manager's save, or hands them to the writer thread (then true: queued).
  // False, with an error line and the player told, when a write in this thread failed.
  static bool Write(IdleManager& manager, std::vector<std::uint8_t> bytes);
  // Waits until every write handed over has run and reports them; false when the latest write
  // of manager's save failed.
  static bool Finish(IdleManager& manager);
};

}  // namespace game
