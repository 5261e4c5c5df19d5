/*
 * Owns the rune designs and one flat list of owned runes, in which a rune's arrow and socket
 * fields tell whether it is in use. A draw picks a quality, then a design, appends a rune and
 * regroups the list; sockets are filled and emptied by editing those two fields in place. Runes
 * are addressed by list position, so positions held by a caller can go stale after a draw,
 * removal, breakdown or load. Loading checks the whole section against the designs before it
 * replaces the list.
 */
#include "game/progression/idle_fw_manager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/data/save_io.h"
#include "game/progression/fw_catalogue.h"
#include "game/progression/grant_gate.h"

namespace game {
namespace {

constexpr std::int32_t kDrawRange = 100;

bool IsArrow(std::int32_t id) { return id >= 0 && id < IdleConfig::ArrowTypesCount; }

}  // namespace

// The ready flag decides, not the size of the list: designs set earlier are kept, and after a
// failed load the next call tries again.
bool IdleFwManager::EnsureCatalogue() {
  if (m_catalogueReady) return true;
  auto designs = FwCatalogue::Load();
  if (!designs) return false;
  SetFwConfigData(std::move(*designs));
  return true;
}

void IdleFwManager::SetFwConfigData(std::vector<IdleFwConfigData> designs) {
  m_fwCfgData = std::move(designs);
  m_catalogueReady = true;
}

// Walks the numeric values from D to S, so it relies on them being consecutive. SetFwConfigData
// takes its list unchecked, which makes this the way to test such designs.
bool IdleFwManager::HasEveryQuality() const {
  for (std::int32_t q = static_cast<std::int32_t>(FwQuality::D); q <= static_cast<std::int32_t>(FwQuality::S); ++q) {
    const bool found = std::any_of(m_fwCfgData.begin(), m_fwCfgData.end(),
                                   [q](const IdleFwConfigData& d) { return static_cast<std::int32_t>(d.m_qua) == q; });
    if (!found) return false;
  }
  return true;
}

const IdleFwConfigData* IdleFwManager::GetFwConfigById(std::int32_t id) const {
  for (const IdleFwConfigData& d : m_fwCfgData) {
    if (d.m_id == id) return &d;
  }
  return nullptr;
}

std::vector<IdleFwData> IdleFwManager::GetFwByArrowId(std::int32_t id) const {
  std::vector<IdleFwData> out;
  for (const IdleFwData& fw : m_fwdata) {
    if (fw.m_arrowId == id) out.push_back(fw);
  }
  return out;
}

std::int32_t IdleFwManager::FindIdxBySocket(std::int32_t arrowid, std::int32_t pos) const {
  // Without this check, arrow -1 with socket -1 would match the first unsocketed rune.
  if (!IsArrow(arrowid)) return -1;
  for (std::size_t i = 0; i < m_fwdata.size(); ++i) {
    if (m_fwdata[i].m_arrowId == arrowid && m_fwdata[i].m_arrowIdx == pos) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The limits are cumulative, so the order of the tests matters: over rolls 0 to 99 the chances are
// 60, 25, 10, 4 and 1 percent from D to S.
FwQuality IdleFwManager::QualityForRoll(std::int32_t r) {
  if (r < 60) return FwQuality::D;
  if (r < 85) return FwQuality::C;
  if (r < 95) return FwQuality::B;
  if (r < 99) return FwQuality::A;
  return FwQuality::S;
}

void IdleFwManager::GetOne() { AddFwQuality(QualityForRoll(engine::Random::Range(0, kDrawRange))); }

void IdleFwManager::GetTen() {
  for (int i = 0; i < 10; ++i) GetOne();
}

void IdleFwManager::AddFwQuality(FwQuality quality) {
  std::vector<const IdleFwConfigData*> designs;
  for (const IdleFwConfigData& d : m_fwCfgData) {
    if (d.m_qua == quality) designs.push_back(&d);
  }
  if (designs.empty()) {
    engine::Debug::LogError(kNoDesign);
    return;
  }
  const int pick = engine::Random::Range(0, static_cast<int>(designs.size()));
  // The other fields keep their defaults: level 1 and no socket.
  IdleFwData fw;
  fw.m_id = designs[static_cast<std::size_t>(pick)]->m_id;
  m_fwdata.push_back(fw);
  Regroup();
}

// Pairs each rune's quality with its old position, sorts by quality and copies the runes in that
// order. Qualities 3, 1, 3, 1 at positions 0 to 3 come out as old positions 1, 3, 0, 2. A rune
// whose design is unknown gets key 0 and goes first.
void IdleFwManager::Regroup() {
  // Each rune's quality is looked up once; the groups keep their order (a stable sort).
  std::vector<std::pair<std::int32_t, std::size_t>> keys;
  keys.reserve(m_fwdata.size());
  for (std::size_t i = 0; i < m_fwdata.size(); ++i) {
    const IdleFwConfigData* design = GetFwConfigById(m_fwdata[i].m_id);
    keys.emplace_back(design != nullptr ? static_cast<std::int32_t>(design->m_qua) : 0, i);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<IdleFwData> grouped;
  grouped.reserve(m_fwdata.size());
  for (const auto& key : keys) grouped.push_back(m_fwdata[key.second]);
  m_fwdata = std::move(grouped);
}

// `fwid` is a position in m_fwdata, not a design id. A rune that already sits in a socket is
// refused without a toast and has to be taken out first.
bool IdleFwManager::EquipFw(std::int32_t arrowidx, std::int32_t fwid) {
  if (!IsArrow(arrowidx) || fwid < 0 || static_cast<std::size_t>(fwid) >= m_fwdata.size()) return false;
  IdleFwData& fw = m_fwdata[static_cast<std::size_t>(fwid)];
  if (fw.IsEquipped()) return false;
  const std::vector<IdleFwData> held = GetFwByArrowId(arrowidx);
  if (held.size() >= static_cast<std::size_t>(kSocketCount)) {
    IdleManager::GetInstance().ShowMsg(kNoSocket, IdleColor::Red());
    return false;
  }
  std::array<bool, kSocketCount> used{};
  for (const IdleFwData& h : held) {
    if (h.m_arrowIdx >= 0 && h.m_arrowIdx < kSocketCount) used[static_cast<std::size_t>(h.m_arrowIdx)] = true;
  }
  // Fewer than six runes are held at this point, so a free socket exists: with 0, 1 and 3 used,
  // the search stops at 2.
  std::int32_t socket = 0;
  while (socket < kSocketCount && used[static_cast<std::size_t>(socket)]) ++socket;
  fw.m_arrowIdx = socket;
  fw.m_arrowId = arrowidx;
  return true;
}

void IdleFwManager::UnEquipFw(std::int32_t arrowidx, std::int32_t pos) {
  const std::int32_t idx = FindIdxBySocket(arrowidx, pos);
  if (idx < 0) return;
  IdleFwData& fw = m_fwdata[static_cast<std::size_t>(idx)];
  // Both fields return to -1 together, because ReadSection rejects a rune that has a socket but no
  // arrow.
  fw.m_arrowId = -1;
  fw.m_arrowIdx = -1;
}

void IdleFwManager::RemoveByIdx(std::int32_t idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_fwdata.size()) return;
  // Runes behind the erased one move down by one position.
  m_fwdata.erase(m_fwdata.begin() + idx);
}

void IdleFwManager::FenJieByType(FwQuality type) {
  // Asked before anything is erased, since the runes would otherwise be gone with no card soul
  // paid for them.
  if (!WalletAcceptsGrants(IdleResType::KH)) return;
  std::int32_t total = 0;
  // Runs from the back so that an erase shifts only runes already visited; going forward, the rune
  // after an erased one would be skipped. Four free runes of quality value 3 add up to 12.
  for (std::size_t i = m_fwdata.size(); i-- > 0;) {
    const IdleFwData& fw = m_fwdata[i];
    if (fw.m_arrowId == -1 && fw.GetQuality() == type) {
      total = SaturatingAdd(total, static_cast<std::int32_t>(type));
      m_fwdata.erase(m_fwdata.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  IdleResManager::GetInstance().AddCostItem(IdleResType::KH, total);
  IdleManager::GetInstance().ShowMsg(kGotKaHun + std::to_string(total), IdleColor::Red());
}

float IdleFwManager::GetBuffValue(std::int32_t arrowid, insType type, std::int32_t value) const {
  float sum = 0.0f;
  for (const IdleFwData& fw : m_fwdata) {
    if (fw.m_arrowId == arrowid && fw.GetInsType() == type) sum += fw.GetValue();
  }
  switch (type) {
    case insType::Bj:
    case insType::BjVal:
    case insType::FinAtk: return sum;
    // Attack runes act as a percentage of `value`: a sum of 15 with a value of 200 gives 30. The
    // cases above ignore `value`.
    case insType::Atk: return sum / 100.0f * static_cast<float>(value);
    default: return 0.0f;
  }
}

// ReadSection expects this field order and relies on four 32-bit fields per rune for its size
// check.
void IdleFwManager::SaveData(SaveWriter& writer) const {
  writer.WriteInt32(static_cast<std::int32_t>(m_fwdata.size()));
  for (const IdleFwData& fw : m_fwdata) {
    writer.WriteInt32(fw.m_id);
    writer.WriteInt32(fw.m_lv);
    writer.WriteInt32(fw.m_arrowId);
    writer.WriteInt32(fw.m_arrowIdx);
  }
}

std::optional<IdleFwManager::SaveSection> IdleFwManager::ReadSection(SaveReader& reader) {
  // The id check below needs the designs; without them any saved rune would be rejected.
  EnsureCatalogue();
  std::int32_t count = 0;
  if (!reader.ReadInt32(count) || count < 0) return std::nullopt;
  // Each rune takes 16 bytes: a count beyond what is left is damage, not a reason to allocate.
  if (static_cast<std::size_t>(count) > reader.Remaining() / 16) return std::nullopt;
  std::vector<IdleFwData> runes(static_cast<std::size_t>(count));
  // One flag for each socket of each arrow. Refusing a second rune in the same socket also limits
  // an arrow to six runes.
  std::array<std::array<bool, kSocketCount>, IdleConfig::ArrowTypesCount> taken{};
  for (IdleFwData& fw : runes) {
    if (!reader.ReadInt32(fw.m_id) || !reader.ReadInt32(fw.m_lv) || !reader.ReadInt32(fw.m_arrowId) ||
        !reader.ReadInt32(fw.m_arrowIdx)) {
      return std::nullopt;
    }
    if (GetFwConfigById(fw.m_id) == nullptr || fw.m_lv < 1 || fw.m_lv > IdleFwData::kMaxLv) return std::nullopt;
    if (fw.m_arrowId == -1) {
      if (fw.m_arrowIdx != -1) return std::nullopt;
      continue;
    }
    if (!IsArrow(fw.m_arrowId) || fw.m_arrowIdx < 0 || fw.m_arrowIdx >= kSocketCount) return std::nullopt;
    bool& slot = taken[static_cast<std::size_t>(fw.m_arrowId)][static_cast<std::size_t>(fw.m_arrowIdx)];
    if (slot) return std::nullopt;
    slot = true;
  }
  return SaveSection{std::move(runes)};
}

bool IdleFwManager::LoadData(SaveReader& reader, bool /*isnewday*/) {
  auto section = ReadSection(reader);
  if (!section) return false;
  // Reached only with a fully checked section, so the old inventory survives a failed read.
  ApplySection(std::move(*section));
  return true;
}

}  // namespace game
