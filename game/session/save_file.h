#pragma once
// The save file "zhuwenjian.dat": the whole game state, section by section in a fixed order
// (header and arrows, weapons, resources, shop, pets, runes, achievements, tower), written when
// the game manager asks and read back when the game scene starts or a cloud save arrives.
// Nothing is lost: a write goes to a temporary file renamed into place, keeping the previous
// file as "<path>.bak"; a load checks the whole save before anything changes, and a file that
// does not load is moved aside ("<path>.bad", ".bad1", ...) and the backup tried. Main thread.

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
  static constexpr std::size_t kArrowSize = 99;
  static constexpr std::size_t kResourceSize = 87;  // section version 3
  static constexpr std::size_t kShopItemSize = 5;
  static constexpr std::size_t kPetSize = 61;
  static constexpr std::size_t kRuneSize = 16;
  static constexpr std::size_t kAchievementSize = 28;
  static constexpr std::size_t kTowerSize = 5;
  // The toasts of a load that found the save unreadable.
  static constexpr const char* kUnreadableNewGame = "存档无法读取，已开始新游戏";
  static constexpr const char* kUnreadableBackup = "存档无法读取，已读取备份存档";
  static constexpr const char* kMissingBackup = "存档丢失，已读取备份存档";

  // The bytes of the whole save for the current state (stamps the day on the first save).
  [[nodiscard]] static std::vector<std::uint8_t> Serialize(IdleManager& manager);
  // Writes the save to manager.path. False, with an error line, when it could not be written;
  // the file and its backup are then as they were, and the player is told (SaveFailureNotice).
  // With SaveWrites in the background the bytes are encoded here and written by the writer
  // thread (true: queued; a failure is told when it is known).
  static bool Write(IdleManager& manager);
  // The normal close of the game (window closed, Ctrl+C, SIGTERM): writes the running game's
  // save with the same writer and waits for it. False when no game is running or the write
  // failed.
  static bool SaveOnExit();
  // Loads manager.path; a file that does not load (not a regular file, larger than any save,
  // damaged) is kept aside, and the backup is tried then and when the file is missing; a new
  // game (with a toast) when nothing valid remains; without a toast when there is neither.
  // Throws ConfigError, touching no file, when the content is broken (ContentCheck).
  static void Load(IdleManager& manager);
  // Applies a whole save read from `reader`: every section is decoded and checked first, and
  // only a complete, valid save changes the game. `applyTimeAway` sets the minutes away (a cloud
  // download does not). False, with nothing changed, when the data is short, too long or holds
  // impossible values.
  static bool Apply(IdleManager& manager, SaveReader& reader, bool applyTimeAway);
  // Whether `bytes` hold a complete, valid save for the running build's catalogues.
  [[nodiscard]] static bool IsValid(const std::vector<std::uint8_t>& bytes);

  // The whole file at `path` ("有存档" in the log first); absent when there is none.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path);

  // Seconds since the application started, as the time stamp uses them.
  [[nodiscard]] static double SecondsSinceStartup();
  // Day of the month of a time given as seconds since 1970-01-01.
  [[nodiscard]] static int DayOfMonth(double secondsSinceEpoch);
};

}  // namespace game
