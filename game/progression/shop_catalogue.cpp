/*
 * Turns the shop's catalogue text into the item list the shop starts from. Parse walks the "items"
 * list once, checks an entry's fields before building its item, and gives up at the first bad
 * entry, so a caller gets a complete list or none. Load hands Parse to the shared catalogue loader
 * together with the resource name.
 */
#include "game/progression/shop_catalogue.h"

#include "game/vocabulary/catalogue_json.h"

namespace game {

std::optional<std::vector<ShopConfigData>> ShopCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "items", fail);
  if (!entries) return std::nullopt;
  std::vector<ShopConfigData> items;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    const std::string where = "item " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    const auto id = catalogue::Int(item, "id");
    // Position and id must agree because ShopRules::BuyItem finds an item by index but records the
    // purchase by m_id. The entry at position 3 must carry id 3.
    if (!id || *id != static_cast<std::int32_t>(i)) return fail(where + "\"id\" must equal its position");
    const auto type = catalogue::Int(item, "type");
    if (!type || *type < 1 || *type > 9) return fail(where + "\"type\" must be 1 to 9");
    const auto name = catalogue::Text(item, "name");
    const auto des = catalogue::Text(item, "description");
    const auto icon = catalogue::Text(item, "icon");
    if (!name || !des || !icon) return fail(where + "\"name\", \"description\" and \"icon\" must be text");
    const auto payType = catalogue::Int(item, "price_type");
    if (!payType || *payType < 0 || *payType > 7) return fail(where + "\"price_type\" must be a resource 0 to 7");
    const auto price = catalogue::Int(item, "price");
    if (!price || *price < 0) return fail(where + "\"price\" must be a whole number from 0");
    const auto onceOnly = catalogue::Bool(item, "once_only");
    if (!onceOnly) return fail(where + "\"once_only\" must be true or false");
    const auto dayLimit = catalogue::Int(item, "day_limit");
    // A daily item with limit 0 would count as sold out before its first purchase, since
    // IsLimitReached tests 0 >= 0. A once-only item ignores the number, so 0 passes there and only
    // a negative one is refused.
    if (!dayLimit || (!*onceOnly && *dayLimit < 1) || *dayLimit < 0) {
      return fail(where + "\"day_limit\" must be a whole number, at least 1 for a daily item");
    }
    ShopConfigData s;
    s.m_id = *id;
    s.m_name = *name;
    s.m_des = *des;
    s.m_type = static_cast<ShopType>(*type);
    s.m_icon = *icon;
    s.m_dayBuyNum = *dayLimit;
    s.m_moneyType = static_cast<IdleResType>(*payType);
    s.m_moneyNum = *price;
    s.m_isOnlyOne = *onceOnly;
    items.push_back(std::move(s));
  }
  if (items.empty()) return fail("the list is empty");
  return items;
}

std::optional<std::vector<ShopConfigData>> ShopCatalogue::Load() { return catalogue::Load(kResource, &Parse); }

}  // namespace game
