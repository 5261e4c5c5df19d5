/*
 * Converts the game state to one flat run of bytes and back, and keeps that run on disk with a
 * backup. The layout has no tags or lengths, so Serialize and Apply must visit the same fields in
 * the same order: header, arrows, resources, stages. Write replaces the file through a temporary
 * one, and Load tries the main file, then the backup, then starts a new game. The server time in
 * TimerCheckManager must be set before either direction runs, because the stamp, the day and the
 * time away come from it.
 */
#include "game/data/save_file.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/data/save_io.h"
#include "game/data/timer_check_manager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Highest stage number Apply accepts; a save naming a stage outside 1 to 4000 is refused.
constexpr std::int32_t kMaxStage = 4000;

// Holds one arrow's fields while a save is still being read, so the manager's arrows are not
// touched until all sections have loaded.
struct LoadedArrow {
  std::int32_t lev = 1;
  bool unlock = false;
  std::int32_t qhLv = 1;
  std::vector<Buff> buffs;
};

bool ReadArrow(SaveReader& r, LoadedArrow& a) {
  if (!r.ReadInt32(a.lev) || !r.ReadBool(a.unlock) || !r.ReadInt32(a.qhLv)) return false;
  // A level outside 1 to kMaxLev fails the whole load instead of being clamped.
  if (a.lev < 1 || a.lev > IdleArrowData::kMaxLev || a.qhLv < 1) return false;
  // The file stores no buff count: exactly kBuffCount entries are read, matching the fixed loop in
  // Serialize.
  a.buffs.assign(IdleArrowData::kBuffCount, Buff{});
  for (Buff& b : a.buffs) {
    if (!r.ReadInt32(b.type) || !r.ReadInt32(b.value) || !r.ReadBool(b.isUnlock)) return false;
    // This flag is not part of the file, so it starts cleared after every load.
    b.IsUnLockReset = false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. An empty file yields an empty vector, which Apply then refuses at its first read.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool TryLoad(IdleManager& manager, const fs::path& file) {
  const auto bytes = ReadBytes(file);
  if (!bytes) return false;
  SaveReader reader(*bytes);
  return SaveFile::Apply(manager, reader, true);
}

// Moves an unreadable file aside under a name that no later save uses.
void KeepAside(const fs::path& file) {
  std::error_code ec;
  fs::path aside = file;
  aside += ".bad";
  // Tries ".bad", ".bad1", ".bad2" and so on, so files set aside earlier survive.
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = file;
    aside += ".bad" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) engine::Debug::LogError("存档无法移开: " + ec.message());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> SaveFile::ReadAll(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  engine::Debug::Log("有存档");
  return ReadBytes(path);
}

double SaveFile::SecondsSinceStartup() { return engine::Time::unscaledTimeAsDouble(); }

int SaveFile::DayOfMonth(double secondsSinceEpoch) {
  // Calendar day of a proleptic Gregorian date counted from 1970-01-01 (days-from-civil inverse).
  const double daysD = std::floor(secondsSinceEpoch / 86400.0);
  // Converting NaN or a huge double to an integer is undefined, so non-finite input becomes day 0
  // and the rest is clamped first.
  const std::int64_t days = std::isfinite(daysD) ? static_cast<std::int64_t>(
                                                       std::fmax(std::fmin(daysD, 1e12), -1e12))
                                                 : 0;
  // Shifts the count so that years begin on 1 March, which puts the leap day last. For day 0, z is
  // 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving 306 - 306 + 1 = 1, the first of
  // January.
  const std::int64_t z = days + 719468;
  // Division truncates toward zero; the offset makes it round down for negative z, keeping doe
  // within 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  return static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

std::vector<std::uint8_t> SaveFile::Serialize(IdleManager& manager) {
  const double serverTime = TimerCheckManager::GetInstance().m_ServerTime;
  SaveWriter w;
  w.WriteInt32(manager.m_version);
  w.WriteDouble(serverTime + SecondsSinceStartup());
  // -1 marks a day not yet stamped. Serializing therefore changes the manager the first time, and
  // a day already set is written as it stands.
  if (manager.m_saveDay == -1) manager.m_saveDay = DayOfMonth(serverTime);
  w.WriteInt32(manager.m_saveDay);
  w.WriteInt32(manager.m_GqId);
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    const IdleArrowData& arrow = manager.m_arrowData[i];
    w.WriteInt32(arrow.Lev);
    w.WriteBool(arrow.IsUnlock);
    w.WriteInt32(arrow.m_qhLv);
    for (int s = 0; s < IdleArrowData::kBuffCount; ++s) {
      const Buff* buff = arrow.GetBuff(s);
      const Buff fallback;
      // An absent buff is written with default values, so each arrow takes the same number of
      // bytes and the sections after it stay aligned.
      const Buff& b = buff != nullptr ? *buff : fallback;
      w.WriteInt32(b.type);
      w.WriteInt32(b.value);
      w.WriteBool(b.isUnlock);
    }
  }
  IdleResManager::GetInstance().SaveData(w);
  if (const auto* stages = engine::Object::FindObjectOfType<IdleGqManager>(true)) {
    stages->SaveData(w);
  } else {
    IdleGqManager().SaveData(w);  // a stage manager not made yet holds its first values
  }
  return w.Bytes();
}

bool SaveFile::Write(IdleManager& manager) {
  engine::Debug::Log("当前路径是" + manager.path);
  const std::vector<std::uint8_t> bytes = Serialize(manager);
  const fs::path target(manager.path);
  fs::path temp = target;
  // The temporary name lies in the target's own folder, so the rename stays within one file
  // system.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here lets the check below see a failed disk write; the destructor's close would not
    // report it. The enclosing block closes the stream before the file is renamed.
    out.flush();
    if (!out) {
      engine::Debug::LogError("存档写入失败: " + temp.string());
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  if (fs::exists(target, ec)) {
    fs::path backup = target;
    backup += ".bak";
    // Copying leaves the current save in place until the rename replaces it. A failed backup only
    // logs a warning, and the new save still goes ahead.
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
    if (ec) engine::Debug::LogWarning("存档备份失败: " + ec.message());
  }
  fs::rename(temp, target, ec);
  if (ec) {
    engine::Debug::LogError("存档写入失败: " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool SaveFile::Apply(IdleManager& manager, SaveReader& r, bool applyTimeAway) {
  std::int32_t version = 0;
  double stamp = 0.0;
  std::int32_t day = 0;
  std::int32_t stage = 0;
  // These four fields come in the order Serialize writes them. The version is stored but not
  // compared with anything.
  if (!r.ReadInt32(version) || !r.ReadDouble(stamp) || !r.ReadInt32(day) || !r.ReadInt32(stage)) return false;
  if (stage < 1 || stage > kMaxStage) return false;
  std::vector<LoadedArrow> arrows(IdleConfig::ArrowTypesCount);
  for (LoadedArrow& a : arrows) {
    if (!ReadArrow(r, a)) return false;
  }
  const double now = TimerCheckManager::GetInstance().m_ServerTime;
  const bool isNewDay = DayOfMonth(now) != day;
  // The sections follow the arrows without separators, so resources must be read before stages.
  if (!IdleResManager::GetInstance().LoadData(r, isNewDay)) return false;
  if (!IdleGqManager::GetInstance().LoadData(r, isNewDay)) return false;

  manager.m_version = version;
  manager.m_GqId = stage;
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    IdleArrowData& arrow = manager.m_arrowData[i];
    arrow.Lev = arrows[i].lev;
    arrow.IsUnlock = arrows[i].unlock;
    arrow.m_qhLv = arrows[i].qhLv;
    arrow.m_buff = std::move(arrows[i].buffs);
  }
  if (applyTimeAway) {
    const double minutes = (now - stamp) / 60.0;
    // A stamp 1800 seconds old stores 30 minutes. Exactly 600 seconds, or a stamp later than now,
    // leaves m_minutes unchanged.
    if (minutes > 10.0) manager.m_minutes = TruncToInt32(minutes);
  }
  return true;
}

void SaveFile::Load(IdleManager& manager) {
  const fs::path target(manager.path);
  std::error_code ec;
  if (!fs::exists(target, ec)) {
    engine::Debug::Log("初始化");
    manager.Init();
    return;
  }
  engine::Debug::Log("有存档");
  if (TryLoad(manager, target)) return;
  engine::Debug::LogError("存档无法读取，已移到一旁: " + target.string());
  // The bad file has to go before play resumes: the next Write copies whatever lies at the target
  // over ".bak" and would replace the good backup with it.
  KeepAside(target);
  fs::path backup = target;
  backup += ".bak";
  if (fs::exists(backup, ec) && TryLoad(manager, backup)) {
    engine::Debug::LogWarning("已读取备份存档: " + backup.string());
    return;
  }
  manager.Init();
}

}  // namespace game
