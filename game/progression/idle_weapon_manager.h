#pragma once
// The weapons (artifacts): the ordered list of every weapon with its level, and the bonuses the
// weapons add to the arrows' attributes, the bow's speed and the gold of a kill.
// Per-scene singleton; main thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/vocabulary/idle_types.h"
#include "game/progression/weapon_config_data.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdleWeaponManager : public engine::Behaviour<IdleWeaponManager, infra::SingletonBehavior<IdleWeaponManager>> {
 public:
  // Fills the list from the shipped catalogue when it is still empty.
  void Awake() override { EnsureCatalogue(); }

  // Loads the catalogue "catalogue/weapons" unless a list has been set; false (with an error
  // line) when it is missing or invalid, leaving the list empty.
  bool EnsureCatalogue();
  // Replaces the list (content or tests); levels and flags as given.
  void SetWeaponData(std::vector<WeaponConfigData> weapons);
  [[nodiscard]] bool HasCatalogue() const { return m_catalogueReady; }

  // New game: every weapon at level 1 and unlocked.
  void Init();

  // The weapons' contribution to attribute `type`; `value` is the base that the percentage kinds
  // (Atk, Money) apply to, 0 for crit rate, crit damage, cool-down and attack speed. Only the
  // first weapon of the matching kind counts, unlocked or not; 0 without one.
  [[nodiscard]] float GetBuffValue(insType type, std::int32_t value) const;
  // The sum of GetValue() over every weapon of that kind.
  [[nodiscard]] double GetValByType(WeaponType type) const;
  void UnlockWeaponByType(WeaponType type);

  // Weapon `i` in list order; nullptr outside the list.
  [[nodiscard]] WeaponConfigData* GetWeaponDataByIdx(std::int32_t i);
  [[nodiscard]] const WeaponConfigData* GetWeaponDataByIdx(std::int32_t i) const;
  [[nodiscard]] std::vector<WeaponConfigData>& GetAllWeaponData() { return m_weaponData; }
  [[nodiscard]] const std::vector<WeaponConfigData>& GetAllWeaponData() const { return m_weaponData; }
  // Weapon `i` is the first of its kind in the list, the one GetBuffValue reads.
  [[nodiscard]] bool FeedsBuff(std::int32_t i) const;

  // The weapon section of the save file: m_curLev of each weapon in list order.
  void SaveData(SaveWriter& writer);
  // Reads one level per weapon of the list; the new-day flag is ignored. False, with nothing
  // changed, when the data is short or a level lies outside 1 to the kind's top level.
  [[nodiscard]] bool LoadData(SaveReader& reader, bool isnewday);
  // The same in two steps, so a whole save can be checked before any section is applied:
  // ReadSection decodes and checks (absent when LoadData would fail), ApplySection sets it.
  struct SaveSection {
    std::vector<std::int32_t> levels;
  };
  [[nodiscard]] std::optional<SaveSection> ReadSection(SaveReader& reader);
  void ApplySection(const SaveSection& section);

  std::vector<WeaponConfigData> m_weaponData;

 private:
  [[nodiscard]] const WeaponConfigData* FirstOfKind(WeaponType type) const;
  bool m_catalogueReady = false;
};

}  // namespace game
