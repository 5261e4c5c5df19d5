#pragma once
// The runes (fu wen): the design catalogue, the inventory of owned runes (socketed or not,
// grouped by quality D, C, B, A, S after every draw), draws, sockets, breakdown and the bonuses
// socketed runes add to their arrow. Per-scene singleton; main thread.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/vocabulary/idle_types.h"
#include "game/progression/idle_fw_config_data.h"
#include "game/progression/idle_fw_data.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdleFwManager : public engine::Behaviour<IdleFwManager, infra::SingletonBehavior<IdleFwManager>> {
 public:
  static constexpr std::int32_t kSocketCount = 6;
  static constexpr const char* kNoSocket = "没有可装位置";
  static constexpr const char* kNoDesign = "出问题了!!!";
  static constexpr const char* kGotKaHun = "获得卡魂:";

  // Fills the designs from the shipped catalogue when there are none yet.
  void Awake() override { EnsureCatalogue(); }

  // Loads the catalogue "catalogue/runes" unless designs have been set; false (with an error
  // line) when it is missing or invalid, leaving no designs.
  bool EnsureCatalogue();
  void SetFwConfigData(std::vector<IdleFwConfigData> designs);
  [[nodiscard]] bool HasCatalogue() const { return m_catalogueReady; }
  // Every quality D to S has at least one design (a draw can always deliver).
  [[nodiscard]] bool HasEveryQuality() const;

  // New game: an empty inventory (also when an earlier, failed load had filled it).
  void Init() { m_fwdata.clear(); }

  // The first design with that id, or nullptr.
  [[nodiscard]] const IdleFwConfigData* GetFwConfigById(std::int32_t id) const;
  [[nodiscard]] std::vector<IdleFwData>& GetAllFwData() { return m_fwdata; }
  [[nodiscard]] const std::vector<IdleFwData>& GetAllFwData() const { return m_fwdata; }
  // Copies of the runes socketed in arrow `id` (-1: the inventory), in inventory order.
  [[nodiscard]] std::vector<IdleFwData> GetFwByArrowId(std::int32_t id) const;
  // Inventory position of the rune in socket `pos` of arrow `arrowid`, or -1.
  [[nodiscard]] std::int32_t FindIdxBySocket(std::int32_t arrowid, std::int32_t pos) const;

  // One draw: r in [0, 100): D below 60, C below 85, B below 95, A below 99, else S.
  void GetOne();
  void GetTen();
  [[nodiscard]] static FwQuality QualityForRoll(std::int32_t r);
  // Adds one rune of a design of that quality picked uniformly (logs kNoDesign when there is
  // none), then regroups the inventory by quality keeping each group's order.
  void AddFwQuality(FwQuality quality);

  // Sockets inventory rune `fwid` into the lowest free socket of arrow `arrowidx`. False, with
  // kNoSocket shown, when the arrow holds six runes; false without a toast when `fwid` is not
  // an inventory rune or `arrowidx` is not an arrow.
  bool EquipFw(std::int32_t arrowidx, std::int32_t fwid);
  // Returns the rune in socket `pos` of arrow `arrowidx` to the inventory; an empty socket does
  // nothing.
  void UnEquipFw(std::int32_t arrowidx, std::int32_t pos);
  void RemoveByIdx(std::int32_t idx);
  // Breaks down every inventory rune of that quality into card soul (its quality value each),
  // grants the total and shows kGotKaHun + total. While the wallet refuses grants, its refusal
  // is shown and no rune is removed. Socketed runes are never broken down.
  void FenJieByType(FwQuality type);

  // The runes socketed in arrow `arrowid` for attribute `type`: the sum of their values for Bj,
  // BjVal and FinAtk, sum / 100 * value for Atk, 0 for any other attribute.
  [[nodiscard]] float GetBuffValue(std::int32_t arrowid, insType type, std::int32_t value) const;

  // The rune section: count, then per rune m_id, m_lv, m_arrowId, m_arrowIdx.
  void SaveData(SaveWriter& writer) const;
  // Rebuilds the inventory from the section. False, with nothing changed, when the data is
  // short, a count is negative, a design is unknown, a level lies outside 1 to 5, a socket is
  // out of range or shared, or an arrow holds more than six runes. The new-day flag is ignored.
  [[nodiscard]] bool LoadData(SaveReader& reader, bool isnewday);
  // The same in two steps, so a whole save can be checked before any section is applied:
  // ReadSection decodes and checks (absent when LoadData would fail), ApplySection sets it.
  struct SaveSection {
    std::vector<IdleFwData> runes;
  };
  [[nodiscard]] std::optional<SaveSection> ReadSection(SaveReader& reader);
  void ApplySection(SaveSection section) { m_fwdata = std::move(section.runes); }

  std::vector<IdleFwConfigData> m_fwCfgData;
  std::vector<IdleFwData> m_fwdata;

 private:
  void Regroup();
  bool m_catalogueReady = false;
};

}  // namespace game
