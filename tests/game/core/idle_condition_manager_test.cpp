/*
 * Checks what IdleConditionManager hands out when a stage is reached or a shop item is bought,
 * then the lookups of IdleTools and the two counters of ResManager. The manager tests set a stage
 * or choose an item, make the call, and read the result from the unlocked arrows and the wallet.
 * Their table rows share one game, so the arrows are locked again before each row. The last two
 * tests run without the fixture.
 */
#include "game/core/idle_condition_manager.h"

#include "battle_fixture.h"
#include "game/core/idle_tools.h"
#include "game/core/res_manager.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"

namespace game {
namespace {

using testing::BattleTest;

class IdleConditionManagerTest : public BattleTest {};

// A milestone matches its exact stage and is no threshold: stage 10 opens arrow 1, but 11 opens
// nothing, and neither does 100.
TEST_F(IdleConditionManagerTest, StageMilestonesUnlockArrows) {
  const struct {
    std::int32_t stage;
    std::vector<std::int32_t> unlocked;
  } cases[] = {
      {9, {0}},     {10, {0, 1}}, {11, {0}},     {20, {0, 2}}, {50, {0, 3}},
      {80, {0, 4}}, {100, {0}},   {120, {0, 6}}, {4000, {0}},
  };
  for (const auto& c : cases) {
    // Starts at 1 because arrow 0 stays open throughout and is expected in each result. Without
    // the reset an arrow opened by an earlier row would show up again.
    for (int i = 1; i < 7; ++i) manager().m_arrowData[i].IsUnlock = false;
    IdleManagerTestAccess::GqId(manager()) = c.stage;
    IdleConditionManager::GetInstance().ChangeGq();
    EXPECT_EQ(manager().GetCanUseArrow(), c.unlocked) << "stage " << c.stage;
  }
}

// The number in an arrow item is one above the arrow's index, so 箭矢2 opens arrow 1 and 箭矢7 opens
// arrow 6.
TEST_F(IdleConditionManagerTest, ShopDeliversKeysAndArrows) {
  const struct {
    ShopType item;
    std::int32_t arrow;  // -1: none
    IdleResType key;
  } cases[] = {
      {ShopType::Key1, -1, IdleResType::Key1}, {ShopType::Key2, -1, IdleResType::Key2},
      {ShopType::Key3, -1, IdleResType::Key3}, {ShopType::箭矢2, 1, IdleResType::None},
      {ShopType::箭矢3, 2, IdleResType::None}, {ShopType::箭矢4, 3, IdleResType::None},
      {ShopType::箭矢5, 4, IdleResType::None}, {ShopType::箭矢6, 5, IdleResType::None},
      {ShopType::箭矢7, 6, IdleResType::None}, {ShopType::NONE, -1, IdleResType::None},
  };
  for (const auto& c : cases) {
    for (int i = 1; i < 7; ++i) manager().m_arrowData[i].IsUnlock = false;
    // Read before the purchase so that the check is on the gain of one key, whatever the wallet
    // held at the start.
    const double keysBefore = wallet().GetCostNum(c.key);
    IdleConditionManager::GetInstance().BuyItem(c.item);
    std::vector<std::int32_t> expected{0};
    if (c.arrow > 0) expected.push_back(c.arrow);
    EXPECT_EQ(manager().GetCanUseArrow(), expected) << static_cast<int>(c.item);
    if (c.key != IdleResType::None) {
      EXPECT_EQ(wallet().GetCostNum(c.key), keysBefore + 1);
    }
  }
  IdleConditionManager::GetInstance().BuyItem(ShopType::箭矢7);  // again: nothing changes
  EXPECT_EQ(manager().GetCanUseArrow(), (std::vector<std::int32_t>{0, 6}));
}

// A bought key goes through the same clock check as other income: with the server time marked as
// not true, no key is added and the player sees a message.
TEST_F(IdleConditionManagerTest, BoughtKeysPassTheClockGate) {
  clock().m_isServerTrue = false;
  IdleConditionManager::GetInstance().BuyItem(ShopType::Key2);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 0);
  EXPECT_EQ(LastText(), "检测到时间异常");
}

TEST(IdleTools, IconPathsAndRuneColours) {
  EXPECT_EQ(IdleTools::GetIcon("arrow_1"), "Icon/arrow_1");
  EXPECT_EQ(IdleTools::GetIconByResType(IdleResType::Money), "Icon/currency_gold_s");
  EXPECT_EQ(IdleTools::GetIconByResType(IdleResType::Diamon), "Icon/currency_diamond_s");
  EXPECT_EQ(IdleTools::GetIconByResType(IdleResType::KillNum), "Icon/Item_1023");
  // A resource type without an icon of its own yields the bare folder prefix, not an empty string.
  EXPECT_EQ(IdleTools::GetIconByResType(IdleResType::Key1), "Icon/");
  EXPECT_EQ(IdleTools::GetColorByFwType(FwQuality::D), IdleColor::White());
  EXPECT_EQ(IdleTools::GetColorByFwType(FwQuality::C), IdleColor::Green());
  EXPECT_EQ(IdleTools::GetColorByFwType(FwQuality::B), IdleColor::Blue());
  EXPECT_EQ(IdleTools::GetColorByFwType(FwQuality::A), (IdleColor{166, 0, 255, 1}));
  EXPECT_EQ(IdleTools::GetColorByFwType(FwQuality::S), IdleColor::Red());
  EXPECT_EQ(IdleTools::GetColorByFwType(static_cast<FwQuality>(0)), IdleColor::Red());
}

// Whatever is not Money is booked as wood, so 2 of Wood and 1 of the unnamed type 7 make 3.
TEST(ResManager, MoneyOrElseWood) {
  ResManager res;
  res.AddRes(ResType::Money, 5);
  res.AddRes(ResType::Wood, 2);
  res.AddRes(static_cast<ResType>(7), 1);
  EXPECT_EQ(res.GetMoney(), 5);
  EXPECT_EQ(res.GetWood(), 3);
  // 5 + 2147483647 does not fit in 32 bits, so the sum stops at the maximum and does not wrap to a
  // negative amount.
  res.AddRes(ResType::Money, 2147483647);
  EXPECT_EQ(res.GetMoney(), 2147483647);
}

}  // namespace
}  // namespace game
