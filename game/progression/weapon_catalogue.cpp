/*
 * Turns the weapon catalogue text into the list of weapons, each at level 1 and locked. Parse
 * checks types and ranges field by field, then makes sure the level tables are long enough for the
 * lookups in WeaponConfigData. The first fault ends the parse with a message, so a partly read
 * list is never returned.
 */
#include "game/progression/weapon_catalogue.h"

#include <set>

#include "game/vocabulary/catalogue_json.h"

namespace game {
namespace {

// Kind 1 is refused although it lies between accepted values.
bool IsWeaponKind(std::int32_t v) { return v == 0 || (v >= 2 && v <= 6); }

}  // namespace

std::optional<std::vector<WeaponConfigData>> WeaponCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "weapons", fail);
  if (!entries) return std::nullopt;
  std::vector<WeaponConfigData> weapons;
  // Ids seen so far. Unlike shop items, weapons may carry an id that differs from their position,
  // but no id may repeat.
  std::set<std::int32_t> ids;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    const std::string where = "weapon " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    WeaponConfigData w;
    const auto id = catalogue::Int(item, "id");
    const auto type = catalogue::Int(item, "type");
    const auto maxLev = catalogue::Int(item, "max_level");
    if (!id) return fail(where + "\"id\" must be a whole number");
    // insert reports false in `second` when the id is already present. The test for a missing id
    // has to stand above this, since *id is read here.
    if (!ids.insert(*id).second) return fail(where + "\"id\" " + std::to_string(*id) + " is used twice");
    if (!type || !IsWeaponKind(*type)) return fail(where + "\"type\" must be 0 or 2 to 6");
    if (!maxLev || *maxLev < 1) return fail(where + "\"max_level\" must be a whole number from 1");
    const auto name = catalogue::Text(item, "name");
    const auto des = catalogue::Text(item, "description");
    const auto lockDes = catalogue::Text(item, "lock_description");
    const auto icon = catalogue::Text(item, "icon");
    if (!name || !des || !lockDes || !icon) {
      return fail(where + "\"name\", \"description\", \"lock_description\" and \"icon\" must be text");
    }
    const auto costs = catalogue::IntList(item, "costs");
    const auto values = catalogue::IntList(item, "values");
    if (!costs || !values) return fail(where + "\"costs\" and \"values\" must be lists of whole numbers");
    w.m_id = *id;
    w.m_name = *name;
    w.m_des = *des;
    w.m_lockDes = *lockDes;
    w.m_typ = static_cast<WeaponType>(*type);
    w.m_icon = *icon;
    w.m_levValu = *costs;
    w.m_maxLev = *maxLev;
    w.m_value = *values;
    // The tables must reach every level the weapon can stand at (its cost is shown at the top).
    const std::size_t needed = WeaponConfigData::UsesFormula(w.m_typ)
                                   ? static_cast<std::size_t>(WeaponConfigData::kFormulaFromLev - 1)
                                   : static_cast<std::size_t>(w.m_maxLev);
    if (w.m_levValu.size() < needed || w.m_value.size() < needed) {
      return fail(where + "\"costs\" and \"values\" need at least " + std::to_string(needed) + " entries");
    }
    // Only the required entries are checked for sign. Longer tables are accepted, and their extra
    // entries are kept unchecked.
    for (std::size_t l = 0; l < needed; ++l) {
      if (w.m_levValu[l] < 0 || w.m_value[l] < 0) return fail(where + "table entries must not be negative");
    }
    weapons.push_back(std::move(w));
  }
  if (weapons.empty()) return fail("the list is empty");
  return weapons;
}

std::optional<std::vector<WeaponConfigData>> WeaponCatalogue::Load() { return catalogue::Load(kResource, &Parse); }

}  // namespace game
