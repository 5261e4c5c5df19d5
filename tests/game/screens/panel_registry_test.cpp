/*
 * Fills the shared panel registry with a few small entries, checks the menu order, the list of
 * names and a failed lookup, then puts the game's own panels back.
 */
#include "game/screens/panel_registry.h"

#include <gtest/gtest.h>

namespace game::screens {
namespace {

TEST(PanelRegistry, MenuIsInPlaceOrderAndANameAddedAgainReplacesItsEntry) {
  PanelRegistry::Clear();
  PanelRegistry::Add({"b", "乙", "", 5, {}});
  PanelRegistry::Add({"offline", "离线", "", PanelEntry::kNoPlace, {}});
  PanelRegistry::Add({"a", "甲", "", 2, {}});
  // Takes over the slot of the first b, so Names still lists it first, while its new place 1 moves
  // it ahead of a in the menu.
  PanelRegistry::Add({"b", "丙", "", 1, {}});
  std::vector<std::string> menu;
  for (const PanelEntry* e : PanelRegistry::Menu()) menu.push_back(e->name + e->label);
  EXPECT_EQ(menu, (std::vector<std::string>{"b丙", "a甲"}));
  EXPECT_EQ(PanelRegistry::Names(), (std::vector<std::string>{"b", "offline", "a"}));
  EXPECT_EQ(PanelRegistry::Find("nothing"), nullptr);
  PanelRegistry::Clear();
  RegisterGamePanels();  // as the other tests of this program expect
  EXPECT_NE(PanelRegistry::Find("weapons"), nullptr);
}

}  // namespace
}  // namespace game::screens
