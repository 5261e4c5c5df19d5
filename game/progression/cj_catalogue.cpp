/*
 * Reads the achievement list from JSON and checks it entry by entry. Load hands Parse to the
 * shared catalogue loader; Parse tests that a field is present and of the right type before
 * reading it, then checks its range. The first violation ends the parse with a message naming the
 * entry and, inside the tiers, the tier, and the records gathered so far are dropped.
 */
#include "game/progression/cj_catalogue.h"

#include <cstdint>
#include <limits>
#include <set>

#include "game/vocabulary/catalogue_json.h"

namespace game {
namespace {

bool IsInt32(const nlohmann::json& v) {
  // A number written as 3.0 is stored as floating point by the JSON library and is refused,
  // although its value is whole.
  if (!v.is_number_integer()) return false;
  const auto x = v.get<std::int64_t>();
  return x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

std::optional<std::vector<IdleCjConfigData>> CjCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "achievements", fail);
  if (!entries) return std::nullopt;
  std::vector<IdleCjConfigData> list;
  std::set<std::int32_t> ids;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    const std::string where = "achievement " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    for (const char* key : {"name", "icon", "des"}) {
      // contains comes first because operator[] on a const JSON object requires the key to exist.
      if (!item.contains(key) || !item[key].is_string()) return fail(where + "\"" + key + "\" must be text");
    }
    for (const char* key : {"id", "type"}) {
      if (!item.contains(key) || !IsInt32(item[key])) return fail(where + "\"" + key + "\" must be a whole number");
    }
    IdleCjConfigData cj;
    cj.m_id = item["id"].get<std::int32_t>();
    // insert reports false in second when the id is already in the set, which catches duplicates
    // anywhere in the list.
    if (!ids.insert(cj.m_id).second) return fail(where + "\"id\" " + std::to_string(cj.m_id) + " is used twice");
    const auto type = item["type"].get<std::int32_t>();
    // Checked before the cast, so no IdleCjType outside 1 to 6 gets into a record.
    if (type < 1 || type > 6) return fail(where + "\"type\" must be 1 to 6");
    cj.m_type = static_cast<IdleCjType>(type);
    cj.m_name = item["name"].get<std::string>();
    cj.m_icon = item["icon"].get<std::string>();
    cj.m_des = item["des"].get<std::string>();
    // The count must match exactly, since the loop below indexes kTierCount entries without
    // further checks.
    if (!item.contains("tiers") || !item["tiers"].is_array() ||
        item["tiers"].size() != static_cast<std::size_t>(IdleCjConfigData::kTierCount)) {
      return fail(where + "\"tiers\" must list " + std::to_string(IdleCjConfigData::kTierCount) + " tiers");
    }
    for (int k = 0; k < IdleCjConfigData::kTierCount; ++k) {
      const auto& tier = item["tiers"][static_cast<std::size_t>(k)];
      const std::string at = where + "tier " + std::to_string(k) + ": ";
      if (!tier.is_object()) return fail(at + "not an object");
      for (const char* key : {"need", "reward", "reward_type"}) {
        if (!tier.contains(key) || !IsInt32(tier[key])) return fail(at + "\"" + key + "\" must be a whole number");
      }
      if (!tier.contains("reward_des") || !tier["reward_des"].is_string())
        return fail(at + "\"reward_des\" must be text");
      const auto need = tier["need"].get<std::int32_t>();
      const auto reward = tier["reward"].get<std::int32_t>();
      const auto rewardType = tier["reward_type"].get<std::int32_t>();
      if (need < 1) return fail(at + "\"need\" must be positive");
      // Equal neighbours pass: needs of 10, 10, 20 are accepted, while 10 followed by 5 is
      // refused. The first tier has no predecessor to compare with.
      if (k > 0 && need < cj.m_needValue[static_cast<std::size_t>(k - 1)]) return fail(at + "\"need\" must not fall");
      if (reward < 1) return fail(at + "\"reward\" must be positive");
      if (rewardType < 1 || rewardType > 3) return fail(at + "\"reward_type\" must be 1 to 3");
      const auto ks = static_cast<std::size_t>(k);
      cj.m_needValue[ks] = need;
      cj.m_rewardValue[ks] = reward;
      cj.m_rewardType[ks] = static_cast<IdleCjRewardType>(rewardType);
      cj.m_rewardDes[ks] = tier["reward_des"].get<std::string>();
    }
    list.push_back(std::move(cj));
  }
  return list;
}

// A failed load gives an empty list, so callers cannot tell it from a catalogue without entries.
std::vector<IdleCjConfigData> CjCatalogue::Load() {
  auto parsed = catalogue::Load(kResource, &Parse);
  if (!parsed) return {};
  return std::move(*parsed);
}

}  // namespace game
