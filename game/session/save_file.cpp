/*
 * Turns the game's state into one byte stream and back. Serialize writes header, arrows and
 * manager sections in a fixed order, which ReadHeader and LoadSections must match, as nothing
 * written here marks where a section starts. Apply reads twice: first into scratch copies through
 * CheckWhole, then, if all of it passed, into the live managers, so a rejected save changes
 * nothing. Load tries the save, then the backup, and falls back to a new game.
 */
#include "game/session/save_file.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/data/config_error.h"
#include "game/data/http_date.h"
#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/data/save_storage.h"
#include "game/data/timer_check_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/offline_reward.h"
#include "game/session/content_check.h"
#include "game/session/save_failure_notice.h"
#include "game/session/save_writes.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One arrow as decoded, kept apart from the game's own arrow data until the whole save has passed.
struct LoadedArrow {
  std::int32_t lev = 1;
  bool unlock = false;
  std::int32_t qhLv = 1;
  std::vector<Buff> buffs;
};

// What precedes the manager sections. The stamp is in seconds, on the same scale as the server
// time; the day is a day of the month and serves to detect a new day.
struct Header {
  std::int32_t version = 0;
  double stamp = 0.0;
  std::int32_t day = 0;
  std::int32_t stage = 0;
  std::vector<LoadedArrow> arrows;
};

// Reads in the order Serialize writes: level, unlock flag, m_qhLv, then the buff slots. On false
// the arrow may be half filled and must be dropped.
bool ReadArrow(SaveReader& r, LoadedArrow& a) {
  if (!r.ReadInt32(a.lev) || !r.ReadBool(a.unlock) || !r.ReadInt32(a.qhLv)) return false;
  if (a.lev < 1 || a.lev > IdleArrowData::kMaxLev || a.qhLv < 1) return false;
  a.buffs.assign(IdleArrowData::kBuffCount, Buff{});
  for (Buff& b : a.buffs) {
    if (!r.ReadInt32(b.type) || !r.ReadInt32(b.value) || !r.ReadBool(b.isUnlock)) return false;
    if (!b.IsPossible()) return false;
    // Not part of the stream, so it gets a definite value here.
    b.IsUnLockReset = false;
  }
  return true;
}

bool ReadHeader(SaveReader& r, Header& h) {
  if (!r.ReadInt32(h.version) || !r.ReadDouble(h.stamp) || !r.ReadInt32(h.day) || !r.ReadInt32(h.stage)) return false;
  // Apply calculates the time away from the stamp, so a NaN or infinity is refused here, before it
  // can reach that sum.
  if (!std::isfinite(h.stamp) || h.day < 1 || h.day > 31 || h.stage < 1 || h.stage > GqRules::kMaxStage) return false;
  // The stream holds no arrow count. Reader and writer both rely on ArrowTypesCount, so another
  // value would shift everything after the arrows and old saves would no longer line up.
  h.arrows.assign(IdleConfig::ArrowTypesCount, LoadedArrow{});
  for (LoadedArrow& a : h.arrows) {
    if (!ReadArrow(r, a)) return false;
  }
  return true;
}

// A free-standing copy of a manager: a section decoded into it changes nothing in the game.
template <class M>
std::unique_ptr<M> Scratch(M& live) {
  // Ownership passes from Clone's pointer to the returned one. The cast is unchecked and relies on
  // Clone making an object of the same type as the live manager.
  return std::unique_ptr<M>(static_cast<M*>(live.Clone().release()));
}

bool NonNegativeFinite(double v) { return std::isfinite(v) && v >= 0.0; }

// What the resource loader accepts as it stands and no game can reach.
bool ResourcesPossible(const IdleResManager& res) {
  // The version is a global and not part of `res`, so this has to run before CheckWhole puts the
  // earlier value back.
  if (IdleCommon::version < 1 || IdleCommon::version > IdleCommon::curVersion) return false;
  const IdleResManager::Holdings& held = res.Held();
  if (!NonNegativeFinite(held.m_money)) return false;
  for (std::int32_t v :
       {held.m_diamod, held.m_killNum, held.m_keyA, held.m_keyB, held.m_JingHua, held.m_keyC, held.m_kaHun}) {
    if (v < 0) return false;
  }
  // A boost that ran out leaves its timer a little below zero: only a non-number is impossible.
  return std::isfinite(held.m_doubleMoneyTimer) && std::isfinite(held.m_doubleDamageTimer) &&
         std::isfinite(held.m_speedTimer);
}

IdleGqManager& Stages() { return IdleGqManager::GetInstance(); }

// Sections 2 to 8, each through its manager's loader.
template <class W, class R, class S, class P, class F, class C, class G>
bool LoadSections(SaveReader& r, bool isNewDay, W& weapons, R& res, S& shop, P& pets, F& runes, C& cj, G& tower,
                  bool check) {
  // The calls follow the order of the bytes and stop at the first failure, since a reader left
  // inside one section cannot start the next. The scratch pass sets `check`; the live pass reads
  // the same bytes and leaves it off.
  if (!weapons.LoadData(r, isNewDay)) return false;
  if (!res.LoadData(r, isNewDay)) return false;
  if (check && !ResourcesPossible(res)) return false;
  return shop.LoadData(r, isNewDay) && pets.LoadData(r, isNewDay) && runes.LoadData(r, isNewDay) &&
         cj.LoadData(r, isNewDay) && tower.LoadData(r, isNewDay);
}

// Decodes everything into scratch copies; true when the whole save is valid and nothing follows.
bool CheckWhole(SaveReader r, Header& header, bool& isNewDay) {
  // The reader is taken by value, so the caller's own stays where it was and can read the save
  // again.
  if (!ReadHeader(r, header)) return false;
  // Any difference counts, a smaller number too: saved on the 31st and loaded on the 1st is a new
  // day.
  isNewDay = SaveFile::DayOfMonth(TimerCheckManager::GetInstance().m_ServerTime) != header.day;
  // This global lies outside the scratch copies, so it is kept here and restored whether the check
  // passes or fails.
  const std::int32_t versionBefore = IdleCommon::version;
  auto weapons = Scratch(IdleWeaponManager::GetInstance());
  auto res = Scratch(IdleResManager::GetInstance());
  auto shop = Scratch(IdleShopManager::GetInstance());
  auto pets = Scratch(IdlePetManager::GetInstance());
  pets->m_petGm = {};  // the copy shows no figures of the scene
  auto runes = Scratch(IdleFwManager::GetInstance());
  auto cj = Scratch(IdleCjManager::GetInstance());
  auto tower = Scratch(Stages());
  // Leftover bytes fail the save as well: it must end exactly with the last section.
  const bool ok =
      LoadSections(r, isNewDay, *weapons, *res, *shop, *pets, *runes, *cj, *tower, true) && r.Remaining() == 0;
  IdleCommon::version = versionBefore;
  return ok;
}

// Loads one file; false, with an error line saying why, when it does not load. `missing`: there
// is no file behind the name (a dangling link).
bool TryLoadFile(IdleManager& manager, const std::string& file, bool* missing = nullptr) {
  const RegularFileRead read = SaveStorage::Read(file);
  if (missing != nullptr) *missing = read.missing;
  if (!read.bytes) {
    engine::Debug::LogError("存档无法读取: " + read.error);
    return false;
  }
  SaveReader reader(*read.bytes);
  return SaveFile::Apply(manager, reader, true);
}

// Something under the name, a dangling link included.
bool Present(const std::string& file) {
  std::error_code ec;
  // symlink_status examines the link itself; a plain exists on the path would follow it and report
  // a dangling link as absent.
  return fs::exists(fs::symlink_status(file, ec));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> SaveFile::ReadAll(const std::string& path) {
  std::error_code ec;
  // The error-code overload does not throw; a path that cannot be examined is treated like one
  // with no file.
  if (!fs::exists(path, ec)) return std::nullopt;
  engine::Debug::Log("有存档");
  return SaveStorage::ReadFile(path);
}

double SaveFile::SecondsSinceStartup() { return engine::Time::unscaledTimeAsDouble(); }

int SaveFile::DayOfMonth(double secondsSinceEpoch) {
  // Rounds down, so times before the epoch fall on the right side: -1 second gives day -1, not 0.
  // The clamp to 1e12 keeps the cast within the 64-bit range, and a value that is not finite
  // counts as day 0.
  const double daysD = std::floor(secondsSinceEpoch / 86400.0);
  const std::int64_t days =
      std::isfinite(daysD) ? static_cast<std::int64_t>(std::fmax(std::fmin(daysD, 1e12), -1e12)) : 0;
  std::int64_t y = 0;
  int m = 0;
  int d = 0;
  CivilFromDays(days, y, m, d);
  return d;
}

std::vector<std::uint8_t> SaveFile::Serialize(IdleManager& manager) {
  const double serverTime = TimerCheckManager::GetInstance().m_ServerTime;
  SaveWriter w;
  w.WriteInt32(manager.GetVersion());
  // Server time plus the seconds the program has run; Apply later subtracts this stamp from its
  // own server time.
  w.WriteDouble(serverTime + SecondsSinceStartup());
  w.WriteInt32(manager.StampSaveDay(DayOfMonth(serverTime)));
  w.WriteInt32(manager.GetGqId());
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    const IdleArrowData& arrow = manager.m_arrowData[i];
    w.WriteInt32(arrow.Lev);
    w.WriteBool(arrow.IsUnlock);
    w.WriteInt32(arrow.m_qhLv);
    for (int s = 0; s < IdleArrowData::kBuffCount; ++s) {
      const Buff* buff = arrow.GetBuff(s);
      const Buff fallback;
      // An absent buff is written as a default one, so each arrow takes up the same number of
      // values and ReadArrow's fixed loop stays in step.
      const Buff& b = buff != nullptr ? *buff : fallback;
      w.WriteInt32(b.type);
      w.WriteInt32(b.value);
      w.WriteBool(b.isUnlock);
    }
  }
  // The section order from here on must stay that of LoadSections.
  IdleWeaponManager::GetInstance().SaveData(w);
  IdleResManager::GetInstance().SaveData(w);
  IdleShopManager::GetInstance().SaveData(w);
  IdlePetManager::GetInstance().SaveData(w);
  IdleFwManager::GetInstance().SaveData(w);
  IdleCjManager::GetInstance().SaveData(w);
  // Searches for an existing stage manager instead of going through Stages().
  if (const auto* stages = engine::Object::FindObjectOfType<IdleGqManager>(true)) {
    stages->SaveData(w);
  } else {
    IdleGqManager().SaveData(w);  // a stage manager not made yet holds its first values
  }
  return w.Bytes();
}

bool SaveFile::Write(IdleManager& manager) {
  engine::Debug::Log("当前路径是" + manager.GetPath());
  return SaveWrites::Write(manager, Serialize(manager));
}

bool SaveFile::SaveOnExit() {
  IdleManager* manager = IdleManager::Existing();
  if (manager == nullptr || manager->GetPath().empty()) return false;
  // Success needs both steps; Finish is reached only when Write returned true.
  return Write(*manager) && SaveWrites::Finish(*manager);
}

bool SaveFile::IsValid(const std::vector<std::uint8_t>& bytes) {
  Header header;
  bool isNewDay = false;
  // Uses the scratch pass alone, so asking does not alter the game; the header and the day flag
  // are dropped.
  return CheckWhole(SaveReader(bytes), header, isNewDay);
}

bool SaveFile::Apply(IdleManager& manager, SaveReader& r, bool applyTimeAway) {
  Header header;
  bool isNewDay = false;
  if (!CheckWhole(r, header, isNewDay)) return false;

  // The whole save is valid: the same reads again, now into the game.
  Header again;
  // `again` only moves the reader past the header; the values used below come from the first pass.
  if (!ReadHeader(r, again) ||
      !LoadSections(r, isNewDay, IdleWeaponManager::GetInstance(), IdleResManager::GetInstance(),
                    IdleShopManager::GetInstance(), IdlePetManager::GetInstance(), IdleFwManager::GetInstance(),
                    IdleCjManager::GetInstance(), Stages(), false)) {
    engine::Debug::LogError("存档读取中断");
    return false;
  }
  manager.RestoreSaved(header.version, header.stage);
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    IdleArrowData& arrow = manager.m_arrowData[i];
    LoadedArrow& loaded = header.arrows[static_cast<std::size_t>(i)];
    arrow.Lev = loaded.lev;
    arrow.IsUnlock = loaded.unlock;
    arrow.m_qhLv = loaded.qhLv;
    // The buffs can be moved out because the local header's arrows are not read again.
    arrow.m_buff = std::move(loaded.buffs);
  }
  if (applyTimeAway) {
    const double now = TimerCheckManager::GetInstance().m_ServerTime;
    // With a stamp of 10000 and a server time of 10090 this gives 90 / 60 = 1.5 minutes, stored as
    // 1 if IsAway accepts it.
    const double minutes = (now - header.stamp) / 60.0;
    if (OfflineReward::IsAway(minutes)) manager.SetMinutesAway(TruncToInt32(minutes));
  }
  return true;
}

void SaveFile::Load(IdleManager& manager) {
  // Broken content would make a sound save look unreadable: stop before touching any file.
  if (const std::vector<std::string> errors = ContentCheck::Run(); !errors.empty())
    throw ConfigError("the content is broken, no save was read: " + errors.front());
  const std::string& target = manager.GetPath();
  const std::string backup = SaveStorage::BackupPath(target);
  const bool hasFile = Present(target);
  const bool hasBackup = Present(backup);
  if (!hasFile && !hasBackup) {
    engine::Debug::Log("初始化");
    manager.Init();
    return;
  }
  // Starts from whether the name exists; TryLoadFile then corrects it for a name with no file
  // behind it. It decides which message goes with a loaded backup.
  bool missing = !hasFile;
  if (hasFile) {
    engine::Debug::Log("有存档");
    if (TryLoadFile(manager, target, &missing)) return;
    // The unreadable file is set aside before the backup or a new game takes over. Without a new
    // path in the result, the log names the original one.
    const auto aside = SaveStorage::KeepAside(target);
    engine::Debug::LogError("存档无法读取，已移到一旁: " + aside.value_or(target));
  } else {
    engine::Debug::LogError("存档不见了，只有备份存档: " + backup);
  }
  // The backup is read before anything could replace it; a new game never overwrites it.
  if (hasBackup) {
    if (TryLoadFile(manager, backup)) {
      engine::Debug::LogWarning("已读取备份存档: " + backup);
      manager.ShowMsg(missing ? kMissingBackup : kUnreadableBackup, IdleColor::Red());
      return;
    }
    const auto backupAside = SaveStorage::KeepAside(backup);
    engine::Debug::LogError("备份存档也无法读取，已移到一旁: " + backupAside.value_or(backup));
  }
  // Reached when neither file loaded. Unlike the first start above, the player is told why the
  // game begins anew.
  manager.Init();
  manager.ShowMsg(kUnreadableNewGame, IdleColor::Red());
}

}  // namespace game
