/*
 * Reads the rune designs from JSON text, stopping at the first fault, so a caller gets the full
 * list or nothing. Parse checks an entry field by field before building its record, notes ids and
 * qualities as it goes, and tests the qualities once the list is done. Load hands Parse to the
 * shared catalogue loader.
 */
#include "game/progression/fw_catalogue.h"

#include <array>
#include <set>

#include "game/vocabulary/catalogue_json.h"

namespace game {

std::optional<std::vector<IdleFwConfigData>> FwCatalogue::Parse(const std::string& text, std::string* error) {
  const catalogue::Failure fail(error);
  const auto entries = catalogue::OpenList(text, "runes", fail);
  if (!entries) return std::nullopt;
  std::vector<IdleFwConfigData> designs;
  std::set<std::int32_t> ids;
  // Indexed by quality value 1 to 5; slot 0 stays unused.
  std::array<bool, 6> qualities{};
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const auto& item = (*entries)[i];
    // Entries count from 0, so a quality of 6 in the second entry is reported under "rune 1: ".
    const std::string where = "rune " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    const auto id = catalogue::Int(item, "id");
    if (!id) return fail(where + "\"id\" must be a whole number");
    if (!ids.insert(*id).second) return fail(where + "\"id\" " + std::to_string(*id) + " is used twice");
    const auto name = catalogue::Text(item, "name");
    if (!name) return fail(where + "\"name\" must be text");
    const auto quality = catalogue::Int(item, "quality");
    if (!quality || *quality < 1 || *quality > 5) return fail(where + "\"quality\" must be 1 (D) to 5 (S)");
    const auto type = catalogue::Int(item, "type");
    if (!type || (*type != 1 && *type != 2 && *type != 3 && *type != 5)) {
      return fail(where + "\"type\" must be 1 (Atk), 2 (Bj), 3 (BjVal) or 5 (FinAtk)");
    }
    const auto value = catalogue::Int(item, "value");
    if (!value || *value < 0) return fail(where + "\"value\" must be a whole number from 0");
    IdleFwConfigData d;
    d.m_name = *name;
    d.m_qua = static_cast<FwQuality>(*quality);
    d.m_type = static_cast<insType>(*type);
    d.m_id = *id;
    d.value = *value;
    qualities[static_cast<std::size_t>(*quality)] = true;
    designs.push_back(std::move(d));
  }
  static constexpr const char* kLetters[] = {"", "D", "C", "B", "A", "S"};
  // A draw picks its quality first and a design second, so a quality without designs would leave
  // some rolls with nothing to give.
  for (int q = 1; q <= 5; ++q) {
    if (!qualities[static_cast<std::size_t>(q)]) return fail(std::string("no design of quality ") + kLetters[q]);
  }
  return designs;
}

std::optional<std::vector<IdleFwConfigData>> FwCatalogue::Load() { return catalogue::Load(kResource, &Parse); }

}  // namespace game
