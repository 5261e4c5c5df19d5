#pragma once
// The game's central manager: the seven arrows, the stage number and the save path; the frame
// loop (autosave every 20 s, bow firing rate, arrow cool-downs), volleys and manual shots, the
// player's arrow operations, the damage of one hit and the toasts every part of the game uses.
// Per-scene singleton; main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "game/core/arrow_config_data.h"
#include "game/core/idle_arrow_data.h"
#include "game/vocabulary/idle_color.h"
#include "game/vocabulary/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

// One toast as shown: its text and colour.
struct ToastMessage {
  std::string text;
  IdleColor color;
};

class IdleManager : public engine::Behaviour<IdleManager, infra::SingletonBehavior<IdleManager>> {
 public:
  static constexpr float kSaveInterval = 20.0f;
  static constexpr float kClickInterval = 0.33f;
  static constexpr float kStartBowSpeed = 3.0f;
  static constexpr float kBowSpeed = 5.0f;
  static constexpr float kSpeedBoost = 5.0f;
  static constexpr std::size_t kToastHistory = 32;
  static constexpr const char* kSaveFileName = "zhuwenjian.dat";

  IdleManager();

  // Engine callbacks: creation runs Create, each frame FrameStep with the frame time, the bow's
  // release event (kReleaseEvent) one volley.
  static constexpr const char* kReleaseEvent = "ActivateEffect1";
  void Awake() override { Create(); }
  void Update() override;
  void OnAnimationEvent(std::string_view eventName) override;

  // Creation: save path, broadcast channels, bow speed 3, load the save or start a new game,
  // fan angle 10.
  void Create();
  // One frame with this frame's time in seconds.
  void FrameStep(float frameTime);

  // New-game defaults for every manager.
  void Init();
  // The stage advance after a won challenge wave (the stage manager's rule).
  void ChangeSuccess();

  // The bow's release event: one volley.
  void ActivateEffect1() { ExcuteAtk(); }
  // The manual shot: at most one per 0.33 s.
  void Playe();
  void ExcuteAtk();

  [[nodiscard]] IdleArrowData& GetArrowByIdx(std::int32_t id);
  [[nodiscard]] const IdleArrowData& GetArrowByIdx(std::int32_t id) const;
  [[nodiscard]] std::vector<std::int32_t> GetCanUseArrow() const;
  // The same positions into `out` (emptied first), keeping its capacity.
  void GetCanUseArrow(std::vector<std::int32_t>& out) const;
  // Price and base attack of arrow kind `arrowid` at level `curlev`; all zero for a kind
  // outside 0..6.
  [[nodiscard]] ArrowConfigData GetSpendData(std::int32_t arrowid, std::int32_t curlev) const;
  // The damage of one hit of arrow `arrowid`, negative when critical, with the 1.5x boost.
  [[nodiscard]] std::int32_t GetMainDamage(std::int32_t arrowid) const;
  [[nodiscard]] double GetSkillDamageBySkillId(std::int32_t id) const { return GetMainDamage(id); }
  // The damage boost applied to a truncated hit: (float d * 1.5) truncated; the sign stays.
  [[nodiscard]] static std::int32_t ApplyDoubleDamage(std::int32_t damage);

  // Level up; refusals "已达到最高级！" and "货币不足！" in red.
  void UpSkill(std::int32_t idx);
  [[nodiscard]] bool IsCanLvUp(std::int32_t idx) const;
  void ResetOneSkill(std::int32_t idx);
  void ResetAllSkill(std::int32_t idx);
  void UnlockArrow(ArrowType type);
  [[nodiscard]] std::int32_t GetSkillId();

  // Shows `str` as a toast in colour `c`; the last kToastHistory toasts are kept for the screens
  // and for tests.
  void ShowMsg(const std::string& str, IdleColor c);
  [[nodiscard]] const std::deque<ToastMessage>& RecentMessages() const { return m_messages; }
  void ClearMessages() { m_messages.clear(); }

  [[nodiscard]] std::int32_t GetVersion() const { return m_version; }
  // Writes the save file; returns false (and logs) when it could not be written.
  bool SaveByBin();
  // Reads the save file, or starts a new game when there is none.
  void LoadData();
  // Writes the save file and returns its bytes (for the cloud upload); absent when the write
  // failed (the file on disk would be older than the game) or the file cannot be read.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> SaveToServer();
  // Applies a whole save downloaded from the cloud, as the file load does but without the time
  // away. False, with nothing changed, when the bytes are not a complete save.
  bool LoadFronData(const std::vector<std::uint8_t>& bytes);

  // The bow animation's playback speed (the firing rate); also set on m_animator when wired.
  [[nodiscard]] float BowSpeed() const { return m_bowSpeed; }
  // How many volleys have been fired (the emitter's count of shots).
  [[nodiscard]] std::int64_t VolleyCount() const { return m_volleys; }

  // Replaces the volley action (the arrow emitter); by default a volley only counts.
  void SetVolleyAction(std::function<void()> action) { m_volleyAction = std::move(action); }

  // The stage reached, 1 to GqRules::kMaxStage; ChangeSuccess moves it on.
  [[nodiscard]] std::int32_t GetGqId() const { return m_GqId; }
  // The save file's path (set by Create).
  [[nodiscard]] const std::string& GetPath() const { return path; }
  // Whole minutes away found by the last file load (0 once the offline reward is claimed).
  [[nodiscard]] std::int32_t GetMinutes() const { return m_minutes; }
  void ClearMinutes() { m_minutes = 0; }
  // The fan angle between the arrows of a volley (the main screen's slider).
  [[nodiscard]] float GetArrowRotate() const { return m_arrowRotate; }
  void SetArrowRotate(float angle) { m_arrowRotate = angle; }
  // The shot counter that picks the next skill arrow.
  [[nodiscard]] std::int32_t GetSkillIdx() const { return m_skillidx; }
  // Seconds until the next manual shot is allowed.
  [[nodiscard]] float GetClickTimer() const { return m_clickTimer; }
  // Seconds since the last autosave.
  [[nodiscard]] float GetSaveTimer() const { return m_saveTimer; }

  // The save loader's part: the header's version and stage, and the minutes away.
  void RestoreSaved(std::int32_t version, std::int32_t stage);
  void SetMinutesAway(std::int32_t minutes) { m_minutes = minutes; }
  // The day of the month the save is stamped with: `today` on the first save, then kept.
  std::int32_t StampSaveDay(std::int32_t today);

  std::vector<IdleArrowData> m_arrowData;
  engine::Ref<engine::Animator> m_animator;  // the bow's animation

 private:
  friend struct IdleManagerTestAccess;  // tests set a game state up directly

  void SetBowSpeed(float speed);
  // Arrow `idx`; null outside 0..count-1.
  [[nodiscard]] IdleArrowData* FindArrow(std::int32_t idx);
  [[nodiscard]] const IdleArrowData* FindArrow(std::int32_t idx) const;
  // The arrow cost table has a row for level `curlev`; logs a content error when not.
  [[nodiscard]] static bool HasSpendRow(std::int32_t curlev);

  std::int32_t m_GqId = 1;
  std::int32_t m_version = 2;
  std::int32_t m_skillidx = 0;
  float m_arrowRotate = 10.0f;
  std::string path;
  std::int32_t m_saveDay = -1;
  float m_clickTimer = 0.0f;
  std::int32_t m_minutes = 0;
  float m_saveTimer = 0.0f;
  float m_bowSpeed = 1.0f;
  std::int64_t m_volleys = 0;
  std::function<void()> m_volleyAction;
  std::deque<ToastMessage> m_messages;
};

}  // namespace game
