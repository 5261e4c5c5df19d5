#pragma once
// The panels the main screen opens, by name: the name that `idle_archer --panel NAME` takes,
// the menu button's label and picture, and the panel's place in MainUI::m_views (place 1 is
// the pet panel, which opens from stage 10). Panels outside the menu (the offline reward) have
// no place. A screen adds its panel in RegisterGamePanels (game_panels.cpp). Main thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game::screens {

class ScreenPanel;

struct PanelEntry {
  static constexpr int kNoPlace = -1;

  std::string name;   // "weapons"
  std::string label;  // the menu button's text and the panel's title, "武器"
  std::string icon;   // the menu button's picture, "Icon/menu_weapons"
  int place = kNoPlace;
  // Builds the panel hidden (ScreenPanel::Create); null when its layout does not load.
  std::function<ScreenPanel*()> create;
};

class PanelRegistry {
 public:
  // Adds the panel, replacing one of the same name.
  static void Add(PanelEntry entry);
  [[nodiscard]] static const PanelEntry* Find(std::string_view name);
  // The menu's panels by place.
  [[nodiscard]] static std::vector<const PanelEntry*> Menu();
  // Every name in the order added.
  [[nodiscard]] static std::vector<std::string> Names();
  static void Clear();
};

// Adds the game's panels (idempotent).
void RegisterGamePanels();

}  // namespace game::screens
