/*
 * Keeps the list of weapons and turns their values into attribute bonuses. An attribute is mapped
 * to a weapon kind, and the first weapon of that kind in the list supplies the bonus, so list
 * order decides both which weapon counts and which saved level belongs to which weapon. A save
 * holds levels alone, which are checked in full before they are copied into the weapons.
 */
#include "game/progression/idle_weapon_manager.h"

#include <utility>

#include "game/data/save_io.h"
#include "game/progression/weapon_catalogue.h"

namespace game {
namespace {

// The weapon kind that feeds attribute `type`, or NONE.
WeaponType KindFor(insType type) {
  // An attribute without a case here becomes NONE, which FirstOfKind answers with nullptr and
  // GetBuffValue with 0.
  switch (type) {
    case insType::Atk: return WeaponType::攻击神器;
    case insType::Bj: return WeaponType::暴击神器;
    case insType::BjVal: return WeaponType::暴击伤害神器;
    case insType::Money: return WeaponType::额外金币神器;
    case insType::CD: return WeaponType::CD神器;
    case insType::Speed: return WeaponType::攻速神器;
    default: return WeaponType::NONE;
  }
}

}  // namespace

bool IdleWeaponManager::EnsureCatalogue() {
  if (m_catalogueReady) return true;
  auto weapons = WeaponCatalogue::Load();
  if (!weapons) return false;
  SetWeaponData(std::move(*weapons));
  return true;
}

void IdleWeaponManager::SetWeaponData(std::vector<WeaponConfigData> weapons) {
  m_weaponData = std::move(weapons);
  m_catalogueReady = true;
}

void IdleWeaponManager::Init() {
  EnsureCatalogue();
  for (WeaponConfigData& w : m_weaponData) {
    w.m_curLev = 1;
    w.isUnlock = true;
  }
}

const WeaponConfigData* IdleWeaponManager::FirstOfKind(WeaponType type) const {
  // Without this test a list entry whose own kind is NONE would feed the attributes that have no
  // weapon.
  if (type == WeaponType::NONE) return nullptr;
  for (const WeaponConfigData& w : m_weaponData) {
    if (w.m_typ == type) return &w;
  }
  return nullptr;
}

float IdleWeaponManager::GetBuffValue(insType type, std::int32_t value) const {
  const WeaponConfigData* weapon = FirstOfKind(KindFor(type));
  if (weapon == nullptr) return 0.0f;
  const std::int32_t v = weapon->GetValue();
  // With v = 250 and a base of 30 the result is 30 * 2 = 60; a v below 100 adds nothing. The other
  // kinds ignore the base and return v itself.
  if (type == insType::Atk || type == insType::Money) {
    // Whole-number division first (remainder dropped); the product in 64 bits never wraps.
    return static_cast<float>(static_cast<std::int64_t>(value) * (v / 100));
  }
  return static_cast<float>(v);
}

// Unlike GetBuffValue this counts duplicates: two weapons of one kind worth 120 and 150 give 270
// here, while GetBuffValue reads the 120 of the first.
double IdleWeaponManager::GetValByType(WeaponType type) const {
  double sum = 0.0;
  for (const WeaponConfigData& w : m_weaponData) {
    if (w.m_typ == type) sum += w.GetValue();
  }
  return sum;
}

void IdleWeaponManager::UnlockWeaponByType(WeaponType type) {
  for (WeaponConfigData& w : m_weaponData) {
    if (w.m_typ == type) w.isUnlock = true;
  }
}

WeaponConfigData* IdleWeaponManager::GetWeaponDataByIdx(std::int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= m_weaponData.size()) return nullptr;
  return &m_weaponData[static_cast<std::size_t>(i)];
}

const WeaponConfigData* IdleWeaponManager::GetWeaponDataByIdx(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= m_weaponData.size()) return nullptr;
  return &m_weaponData[static_cast<std::size_t>(i)];
}

bool IdleWeaponManager::FeedsBuff(std::int32_t i) const {
  const WeaponConfigData* weapon = GetWeaponDataByIdx(i);
  // Compares addresses, which works because both lookups point into m_weaponData. A weapon of kind
  // NONE gives false, as FirstOfKind finds nothing for it.
  return weapon != nullptr && FirstOfKind(weapon->m_typ) == weapon;
}

void IdleWeaponManager::SaveData(SaveWriter& writer) {
  EnsureCatalogue();
  for (const WeaponConfigData& w : m_weaponData) writer.WriteInt32(w.m_curLev);
}

std::optional<IdleWeaponManager::SaveSection> IdleWeaponManager::ReadSection(SaveReader& reader) {
  EnsureCatalogue();
  SaveSection section;
  section.levels.resize(m_weaponData.size());
  for (std::size_t i = 0; i < section.levels.size(); ++i) {
    std::int32_t& lev = section.levels[i];
    // The upper limit comes from the weapon at the same position, so the list must be in place
    // before the levels are read.
    if (!reader.ReadInt32(lev) || lev < 1 || lev > m_weaponData[i].GetTopLev()) return std::nullopt;
  }
  return section;
}

// Copies the levels without checking them again, so the section should come from ReadSection.
// isUnlock is not part of the save and stays as it is.
void IdleWeaponManager::ApplySection(const SaveSection& section) {
  for (std::size_t i = 0; i < section.levels.size() && i < m_weaponData.size(); ++i) {
    m_weaponData[i].m_curLev = section.levels[i];
  }
}

bool IdleWeaponManager::LoadData(SaveReader& reader, bool /*isnewday*/) {
  const auto section = ReadSection(reader);
  if (!section) return false;
  ApplySection(*section);
  return true;
}

}  // namespace game
