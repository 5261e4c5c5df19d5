/*
 * Turns the arrow catalogue's JSON text into records and copies their authored fields onto the
 * live arrows. Parse checks an entry's fields before it reads them and stops at the first fault,
 * so the caller gets the full list or nothing. ApplyTo hands Parse to the catalogue loader and
 * touches its target only once the whole text has passed, so a bad catalogue leaves the arrows as
 * they were.
 */
#include "game/core/arrow_catalogue.h"

#include "game/vocabulary/catalogue_json.h"

namespace game {
namespace {

// Beyond these no arrow is playable: a cool-down of hours, a crit of a thousand times.
constexpr double kMaxCoolDown = 3600.0;
constexpr double kMaxCritDamage = 100000.0;
constexpr double kMaxAtkRate = 1000.0;

}  // namespace

std::optional<std::vector<IdleArrowData>> ArrowCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "arrows", fail);
  if (!entries) return std::nullopt;
  if (entries->size() != static_cast<std::size_t>(IdleConfig::ArrowTypesCount)) {
    return fail("expected " + std::to_string(IdleConfig::ArrowTypesCount) + " arrows, found " +
                std::to_string(entries->size()));
  }
  std::vector<IdleArrowData> arrows(IdleConfig::ArrowTypesCount);
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    const std::string where = "arrow " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    // Presence is tested before the [] lookup because `item` is const, and a const JSON object
    // cannot create a missing key. The type test then makes the get calls below fit.
    for (const char* key : {"name", "icon", "description", "unlock"}) {
      if (!item.contains(key) || !item[key].is_string()) return fail(where + "\"" + key + "\" must be text");
    }
    for (const char* key : {"type", "crit_rate", "crit_damage", "cool_down", "atk_rate"}) {
      if (!item.contains(key) || !item[key].is_number()) return fail(where + "\"" + key + "\" must be a number");
    }
    // The comparison is made in double so that a fraction is not cut off: 2.5 at position 2 is
    // refused instead of passing as 2. Position and kind must agree because the kind below is
    // taken from the index.
    if (item["type"].get<double>() != static_cast<double>(i)) return fail(where + "\"type\" must equal its position");
    IdleArrowData& a = arrows[i];
    a.m_type = static_cast<ArrowType>(i);
    a.m_name = item["name"].get<std::string>();
    a.m_icon = item["icon"].get<std::string>();
    a.m_des = item["description"].get<std::string>();
    a.unlockDes = item["unlock"].get<std::string>();
    a.m_bjL = item["crit_rate"].get<double>();
    a.m_bjSh = item["crit_damage"].get<double>();
    a.m_cd = item["cool_down"].get<double>();
    a.m_AtkRate = item["atk_rate"].get<double>();
    if (a.m_bjL < 0 || a.m_bjL > 100) return fail(where + "\"crit_rate\" must be 0 to 100");
    if (a.m_bjSh < 0 || a.m_bjSh > kMaxCritDamage) return fail(where + "\"crit_damage\" must be 0 to 100000");
    // Zero is refused here and for the attack rate, while the two crit fields accept it. The form
    // !(x > 0) also refuses NaN, for which x <= 0 would be false.
    if (!(a.m_cd > 0) || a.m_cd > kMaxCoolDown) return fail(where + "\"cool_down\" must be above 0 and at most 3600");
    if (!(a.m_AtkRate > 0) || a.m_AtkRate > kMaxAtkRate)
      return fail(where + "\"atk_rate\" must be above 0 and at most 1000");
  }
  return arrows;
}

bool ArrowCatalogue::ApplyTo(std::vector<IdleArrowData>& arrows) {
  const auto parsed = catalogue::Load(kResource, &Parse);
  if (!parsed) return false;
  // Resizing keeps the records already there. The fields are then copied one by one, because
  // assigning whole records would overwrite the arrows' progress with construction values.
  arrows.resize(IdleConfig::ArrowTypesCount);
  for (int i = 0; i < IdleConfig::ArrowTypesCount; ++i) {
    const IdleArrowData& from = (*parsed)[i];
    IdleArrowData& to = arrows[i];
    to.m_type = from.m_type;
    to.m_name = from.m_name;
    to.m_icon = from.m_icon;
    to.m_des = from.m_des;
    to.unlockDes = from.unlockDes;
    to.m_bjL = from.m_bjL;
    to.m_bjSh = from.m_bjSh;
    to.m_cd = from.m_cd;
    to.m_AtkRate = from.m_AtkRate;
  }
  return true;
}

}  // namespace game
