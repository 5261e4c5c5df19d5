/*
 * Keeps the panel entries in one static vector, created on first use and searched by name. Find
 * and Menu return pointers into it, so they hold only until an Add that grows the vector or a
 * Clear.
 */
#include "game/screens/panel_registry.h"

#include <algorithm>

namespace game::screens {
namespace {

std::vector<PanelEntry>& Entries() {
  static std::vector<PanelEntry> entries;
  return entries;
}

}  // namespace

void PanelRegistry::Add(PanelEntry entry) {
  std::vector<PanelEntry>& all = Entries();
  auto it = std::find_if(all.begin(), all.end(), [&](const PanelEntry& e) { return e.name == entry.name; });
  // A replaced entry keeps its position, so the order of Names does not change.
  if (it != all.end()) *it = std::move(entry);
  else all.push_back(std::move(entry));
}

const PanelEntry* PanelRegistry::Find(std::string_view name) {
  for (const PanelEntry& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<const PanelEntry*> PanelRegistry::Menu() {
  std::vector<const PanelEntry*> menu;
  for (const PanelEntry& e : Entries())
    if (e.place != PanelEntry::kNoPlace) menu.push_back(&e);
  // The sort is stable: entries with the same place stay in the order they were added.
  std::stable_sort(menu.begin(), menu.end(),
                   [](const PanelEntry* a, const PanelEntry* b) { return a->place < b->place; });
  return menu;
}

std::vector<std::string> PanelRegistry::Names() {
  std::vector<std::string> names;
  for (const PanelEntry& e : Entries()) names.push_back(e.name);
  return names;
}

void PanelRegistry::Clear() { Entries().clear(); }

}  // namespace game::screens
