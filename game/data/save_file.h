#pragma once
// The save file "zhuwenjian.dat": writes the whole game state section by section and reads it
// back when the game scene starts. Written to a temporary file and renamed into place; the
// previous file is kept as "<path>.bak"; a file that fails to load is moved to "<path>.bad" and
// never overwritten. Main thread.
//
// Sections written now: the header with the arrows, the resources and the tower. The weapon,
// shop, pet, rune and achievement sections join in their places as their managers gain their
// save layouts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class IdleManager;
class SaveReader;

class SaveFile {
 public:
  static constexpr std::size_t kHeaderAndArrowsSize = 713;

  // The bytes of the whole save for the current state (stamps the day on the first save).
  [[nodiscard]] static std::vector<std::uint8_t> Serialize(IdleManager& manager);
  // Writes the save to manager.path. False, with an error line, when it could not be written.
  static bool Write(IdleManager& manager);
  // Loads manager.path, or its backup when it is unreadable; a new game when neither loads.
  static void Load(IdleManager& manager);
  // Applies a whole save read from `reader`. `applyTimeAway` sets the minutes away (a cloud
  // download does not). False, with nothing changed, when the data is short or out of range.
  static bool Apply(IdleManager& manager, SaveReader& reader, bool applyTimeAway);

  // The whole file at `path`; absent when it cannot be read.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);

  // Seconds since the application started, as the time stamp uses them.
  [[nodiscard]] static double SecondsSinceStartup();
  // Day of the month of a time given as seconds since 1970-01-01.
  [[nodiscard]] static int DayOfMonth(double secondsSinceEpoch);
};

}  // namespace game
