#pragma once
// Checks the whole authored content (catalogues and balance tables) before a game starts, so
// that a broken file stops the game with its error instead of making the save look unreadable.
// Loads every table once (they stay loaded, as on first use). Main thread.

#include <string>
#include <vector>

namespace game {

class ContentCheck {
 public:
  // Every content error found, one text each naming the file and the entry or line and field
  // (also written to the engine log); empty when the content is sound.
  [[nodiscard]] static std::vector<std::string> Run();
};

}  // namespace game
