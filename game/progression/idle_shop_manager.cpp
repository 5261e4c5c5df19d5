/*
 * Holds the shop's items and their purchase state, and moves that state to and from a save. The
 * list is filled from the catalogue or handed in by a caller, and the save functions see to that
 * first, because a save stores bare values and ties each pair to its item by position. Loading
 * goes through a temporary section, so a bad save leaves the items as they were.
 */
#include "game/progression/idle_shop_manager.h"

#include <utility>

#include "game/core/idle_condition_manager.h"
#include "game/data/save_io.h"
#include "game/progression/shop_catalogue.h"

namespace game {

bool IdleShopManager::EnsureCatalogue() {
  if (m_catalogueReady) return true;
  auto items = ShopCatalogue::Load();
  if (!items) return false;
  SetShopData(std::move(*items));
  return true;
}

// Marks the list ready even when it is empty, so a later EnsureCatalogue does not load over it.
void IdleShopManager::SetShopData(std::vector<ShopConfigData> items) {
  m_shopdata = std::move(items);
  m_catalogueReady = true;
}

void IdleShopManager::Init() {
  EnsureCatalogue();
  for (ShopConfigData& item : m_shopdata) {
    item.m_isBuy = false;
    item.m_buyNum = 0;
  }
}

ShopConfigData* IdleShopManager::GetShopDataByIdx(std::int32_t idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_shopdata.size()) return nullptr;
  return &m_shopdata[static_cast<std::size_t>(idx)];
}

const ShopConfigData* IdleShopManager::GetShopDataByIdx(std::int32_t idx) const {
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_shopdata.size()) return nullptr;
  return &m_shopdata[static_cast<std::size_t>(idx)];
}

void IdleShopManager::BuyShopByIdx(std::int32_t id) {
  ShopConfigData* item = GetShopDataByIdx(id);
  if (item == nullptr) return;
  item->BuyItem();
  IdleConditionManager::GetInstance().BuyItem(item->m_type);
}

void IdleShopManager::SaveData(SaveWriter& writer) {
  EnsureCatalogue();
  for (const ShopConfigData& item : m_shopdata) {
    writer.WriteInt32(item.m_buyNum);
    writer.WriteBool(item.m_isBuy);
  }
}

std::optional<IdleShopManager::SaveSection> IdleShopManager::ReadSection(SaveReader& reader) {
  EnsureCatalogue();
  SaveSection section;
  section.items.resize(m_shopdata.size());
  for (auto& [num, bought] : section.items) {
    // The values land in the section, not in m_shopdata, so stopping halfway loses nothing.
    if (!reader.ReadInt32(num) || !reader.ReadBool(bought) || num < 0) return std::nullopt;
  }
  return section;
}

void IdleShopManager::ApplySection(const SaveSection& section, bool isnewday) {
  for (std::size_t i = 0; i < section.items.size() && i < m_shopdata.size(); ++i) {
    ShopConfigData& item = m_shopdata[i];
    item.m_buyNum = section.items[i].first;
    item.m_isBuy = section.items[i].second;
    // Comes after the copy so that it overrides the saved count: on a new day a saved 3 becomes 0,
    // or stays 3 when m_isOnlyOne is set. m_isBuy keeps its saved value.
    if (isnewday && !item.m_isOnlyOne) item.m_buyNum = 0;
  }
}

bool IdleShopManager::LoadData(SaveReader& reader, bool isnewday) {
  const auto section = ReadSection(reader);
  if (!section) return false;
  ApplySection(*section, isnewday);
  return true;
}

}  // namespace game
