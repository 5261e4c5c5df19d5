/*
 * Gathers content errors into one list instead of stopping at the first. Run checks the
 * catalogues, then the tables, and finally the battle's demands on the tables. Catalogues report
 * by return value and tables by exception; the two helpers turn both into texts in the same list.
 */
#include "game/session/content_check.h"

#include "engine/core/debug.h"
#include "engine/resources/resources.h"
#include "game/core/arrow_catalogue.h"
#include "game/core/battle_tables.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/config_error.h"
#include "game/data/level_config.h"
#include "game/progression/cj_catalogue.h"
#include "game/progression/fw_catalogue.h"
#include "game/progression/pet_skill_catalogue.h"
#include "game/progression/shop_catalogue.h"
#include "game/progression/weapon_catalogue.h"

namespace game {
namespace {

// Catalogue has to offer kResource and a static Parse that fills the error text and gives a result
// that tests true on success. A missing resource and a failed parse share the report at the end,
// so a catalogue adds at most one entry.
template <class Catalogue>
void CheckCatalogue(std::vector<std::string>& errors) {
  const char* resource = Catalogue::kResource;
  std::string error;
  if (const auto text = engine::Resources::LoadText(resource)) {
    if (Catalogue::Parse(*text, &error)) return;
  } else {
    error = "missing under " + engine::Resources::AssetsRoot();
  }
  errors.push_back(std::string("catalogue \"") + resource + "\": " + error);
  engine::Debug::LogError("content error: " + errors.back());
}

// A table loads on first use and throws ConfigError (already logged) when it is broken.
template <class Access>
void CheckTable(Access access, std::vector<std::string>& errors) {
  try {
    (void)access();
  } catch (const ConfigError& e) {
    // Only ConfigError becomes an entry; another exception type would leave Run.
    errors.emplace_back(e.what());
  }
}

}  // namespace

std::vector<std::string> ContentCheck::Run() {
  std::vector<std::string> errors;
  CheckCatalogue<ArrowCatalogue>(errors);
  CheckCatalogue<WeaponCatalogue>(errors);
  CheckCatalogue<ShopCatalogue>(errors);
  CheckCatalogue<FwCatalogue>(errors);
  CheckCatalogue<PetSkillCatalogue>(errors);
  CheckCatalogue<CjCatalogue>(errors);
  // Marks the count after the catalogues, so that only table errors hold back the battle check:
  // with 2 catalogue errors and sound tables the size is still 2 and the check runs.
  const std::size_t beforeTables = errors.size();
  CheckTable([] { return ArrowSpendConfig::ConfigMap().size(); }, errors);
  CheckTable([] { return LevelConfig::ConfigMap().size(); }, errors);
  // Tables that load must also reach as far as the battle's rules go.
  if (errors.size() == beforeTables)
    CheckTable(
        [] {
          BattleTables::Check();
          return true;
        },
        errors);
  return errors;
}

}  // namespace game
