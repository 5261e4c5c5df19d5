/*
 * Turns catalogue text into a list of skill-book kinds, or rejects the text as a whole. Each entry
 * passes its type checks first, then its range checks, and is stored only after both; a last pass
 * looks at the list as a whole. The first problem ends the parse with a message that names the
 * entry by its position, counted from 0.
 */
#include "game/progression/pet_skill_catalogue.h"

#include <set>

#include "game/vocabulary/catalogue_json.h"

namespace game {

std::optional<std::vector<IdlePetSkillData>> PetSkillCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "skills", fail);
  if (!entries) return std::nullopt;
  std::vector<IdlePetSkillData> skills;
  std::set<std::int32_t> ids;
  std::set<std::int32_t> qualities;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    const std::string where = "skill " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    for (const char* key : {"name", "icon"}) {
      if (!item.contains(key) || !item[key].is_string()) return fail(where + "\"" + key + "\" must be text");
    }
    for (const char* key : {"id", "quality", "ins", "value"}) {
      if (!item.contains(key) || !item[key].is_number_integer())
        return fail(where + "\"" + key + "\" must be a whole number");
    }
    IdlePetSkillData s;
    // Read as 64 bits so that the range checks see the real number: 4294967297 cut to 32 bits
    // would pass as 1.
    const auto id = item["id"].get<std::int64_t>();
    const auto qua = item["quality"].get<std::int64_t>();
    const auto ins = item["ins"].get<std::int64_t>();
    const auto value = item["value"].get<std::int64_t>();
    if (id < 1 || id > 1000000) return fail(where + "\"id\" must be 1 to 1000000");
    // insert reports false in `second` when the id is already in the set, which makes one call
    // both test and record it.
    if (!ids.insert(static_cast<std::int32_t>(id)).second)
      return fail(where + "\"id\" " + std::to_string(id) + " is used twice");
    if (qua < 1 || qua > 4) return fail(where + "\"quality\" must be 1 to 4");
    if (ins < 1 || ins > 5) return fail(where + "\"ins\" must be 1 to 5");
    if (value < 0 || value > 1000) return fail(where + "\"value\" must be 0 to 1000");
    s.m_id = static_cast<std::int32_t>(id);
    s.m_name = item["name"].get<std::string>();
    s.m_icon = item["icon"].get<std::string>();
    s.m_qua = static_cast<PetSkillQuality>(qua);
    s.m_ins = static_cast<PetIns>(ins);
    s.value = static_cast<std::int32_t>(value);
    qualities.insert(static_cast<std::int32_t>(qua));
    skills.push_back(std::move(s));
  }
  // Can be judged only after the last entry. With qualities 1, 2 and 4 present, the error names 3.
  for (std::int32_t q = 1; q <= 4; ++q) {
    if (qualities.count(q) == 0) return fail("no skill of quality " + std::to_string(q));
  }
  return skills;
}

// An empty list can stand for failure because a successful Parse holds at least four entries, one
// for each quality.
std::vector<IdlePetSkillData> PetSkillCatalogue::Load() {
  auto parsed = catalogue::Load(kResource, &Parse);
  if (!parsed) return {};
  return std::move(*parsed);
}

}  // namespace game
