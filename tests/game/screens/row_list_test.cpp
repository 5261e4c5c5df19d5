/*
 * Checks that rows copied from a template are bound once when made, filled again on every call,
 * and hidden rather than destroyed when the count shrinks.
 */
#include "game/screens/row_list.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game::screens {
namespace {

TEST(RowList, RowsAreMadeOnceNamedByPlaceAndHiddenPastTheCount) {
  engine::World world;
  engine::GameObject& list = engine::GameObject::Create("list");
  engine::GameObject& tpl = engine::GameObject::Create("row", &list.transform());
  RowList rows(&list, &tpl);
  EXPECT_FALSE(tpl.activeSelf());
  int bound = 0;
  std::vector<std::size_t> filled;
  auto fill = [&](std::size_t count) {
    filled.clear();
    rows.Fill(
        count, [&](engine::GameObject&, std::size_t) { ++bound; },
        [&](engine::GameObject& row, std::size_t i) {
          EXPECT_EQ(row.name(), RowList::Name(i));
          filled.push_back(i);
        });
  };
  fill(3);
  EXPECT_EQ(bound, 3);
  EXPECT_EQ(filled, (std::vector<std::size_t>{0, 1, 2}));
  // Kept to prove reuse: counts of 3, 1 and 4 bind 3, 0 and 1 rows, and row 1 stays the same
  // object throughout, so handlers bound to it are not attached twice.
  engine::GameObject* second = rows.Row(1);
  fill(1);
  EXPECT_EQ(bound, 3);
  EXPECT_FALSE(rows.Row(2)->activeSelf());
  fill(4);
  EXPECT_EQ(bound, 4);  // only the new fourth row is bound
  EXPECT_EQ(rows.Row(1), second);
  EXPECT_TRUE(rows.Row(2)->activeSelf());
  EXPECT_EQ(rows.Row(4), nullptr);
  EXPECT_FALSE(RowList().Resize(2));  // no template: nothing to copy
}

}  // namespace
}  // namespace game::screens
