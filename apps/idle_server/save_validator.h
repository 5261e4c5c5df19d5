#pragma once
// SaveValidator: asks the game's own save reader whether uploaded bytes are a complete, valid
// save for this build's catalogues. It checks only; nothing is applied. The game's managers
// live in a private world that only this class touches, one check at a time in the whole
// process (the game's managers are process-wide). Any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace idle_server {

class SaveValidator {
 public:
  // `assetsDirectory` holds the game's tables and catalogues; the game's managers get
  // `scratchDirectory` (made when missing) as their storage, where no save is ever kept.
  SaveValidator(std::string assetsDirectory, std::string scratchDirectory);
  ~SaveValidator();
  SaveValidator(const SaveValidator&) = delete;
  SaveValidator& operator=(const SaveValidator&) = delete;

  [[nodiscard]] bool IsValid(const std::vector<std::uint8_t>& bytes);
  // The save of a new game, as the game writes it (for checks and tests).
  [[nodiscard]] std::vector<std::uint8_t> NewGameSave();

 private:
  void Prepare();  // under Lock()
  static std::mutex& Lock();

  std::string assetsDirectory_;
  std::string scratchDirectory_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace idle_server
