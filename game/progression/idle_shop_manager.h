#pragma once
// The shop: the ordered list of items with their purchase counts, the delivery of one purchase
// and the daily reset applied when a save of an earlier day is loaded.
// Per-scene singleton; main thread.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/progression/shop_config_data.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdleShopManager : public engine::Behaviour<IdleShopManager, infra::SingletonBehavior<IdleShopManager>> {
 public:
  // Fills the list from the shipped catalogue when it is still empty.
  void Awake() override { EnsureCatalogue(); }

  // Loads the catalogue "catalogue/shop" unless a list has been set; false (with an error line)
  // when it is missing or invalid, leaving the list empty.
  bool EnsureCatalogue();
  // Replaces the list (content or tests); every m_id must equal its position.
  void SetShopData(std::vector<ShopConfigData> items);
  [[nodiscard]] bool HasCatalogue() const { return m_catalogueReady; }

  // New game: no purchases.
  void Init();

  // Item `idx` in list order; nullptr outside the list.
  [[nodiscard]] ShopConfigData* GetShopDataByIdx(std::int32_t idx);
  [[nodiscard]] const ShopConfigData* GetShopDataByIdx(std::int32_t idx) const;
  [[nodiscard]] std::vector<ShopConfigData>& GetAllShopData() { return m_shopdata; }
  [[nodiscard]] const std::vector<ShopConfigData>& GetAllShopData() const { return m_shopdata; }

  // Records one purchase of item `id` and delivers it (IdleConditionManager::BuyItem). No price
  // and no limit check; nothing for an id outside the list.
  void BuyShopByIdx(std::int32_t id);

  // The shop section: m_buyNum and m_isBuy of each item in list order.
  void SaveData(SaveWriter& writer);
  // Reads one count and flag per item; on a new day every item that is not once-only starts
  // again at 0. False, with nothing changed, when the data is short or a count is negative.
  [[nodiscard]] bool LoadData(SaveReader& reader, bool isnewday);
  // The same in two steps, so a whole save can be checked before any section is applied:
  // ReadSection decodes and checks (absent when LoadData would fail), ApplySection sets it with
  // the new-day rule.
  struct SaveSection {
    std::vector<std::pair<std::int32_t, bool>> items;  // m_buyNum, m_isBuy
  };
  [[nodiscard]] std::optional<SaveSection> ReadSection(SaveReader& reader);
  void ApplySection(const SaveSection& section, bool isnewday);

  std::vector<ShopConfigData> m_shopdata;

 private:
  bool m_catalogueReady = false;
};

}  // namespace game
