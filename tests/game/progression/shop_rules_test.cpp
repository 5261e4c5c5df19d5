#include "game/progression/shop_rules.h"

#include <set>

#include "game/data/save_io.h"
#include "game/progression/shop_catalogue.h"
#include "weapon_shop_rune_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

class ShopRulesTest : public testing::WeaponShopRuneTest {
 protected:
  static ShopConfigData Item(std::int32_t id, ShopType type, IdleResType pay, std::int32_t price, std::int32_t day,
                             bool once) {
    ShopConfigData s;
    s.m_id = id;
    s.m_type = type;
    s.m_moneyType = pay;
    s.m_moneyNum = price;
    s.m_dayBuyNum = day;
    s.m_isOnlyOne = once;
    return s;
  }
  void SetUp() override {
    WeaponShopRuneTest::SetUp();
    shop().SetShopData({Item(0, ShopType::Key2, IdleResType::Money, 100, 3, false),
                        Item(1, ShopType::箭矢7, IdleResType::Diamon, 500, 1, true),
                        Item(2, ShopType::Key3, IdleResType::KillNum, 7, 1, false)});
  }
  static const ShopConfigData& item(int i) { return *shop().GetShopDataByIdx(i); }
};

TEST_F(ShopRulesTest, BuyDeliversSpendsAndCounts) {
  game::testing::WalletState(wallet()).m_money = 250.0;
  game::testing::WalletState(wallet()).m_keyB = 0;
  EXPECT_TRUE(ShopRules::BuyItem(0));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 1);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 150.0);
  EXPECT_EQ(item(0).m_buyNum, 1);
  EXPECT_FALSE(item(0).m_isBuy);
  EXPECT_EQ(LastText(), "购买成功!");
  EXPECT_TRUE(LastIsRed());
}

TEST_F(ShopRulesTest, UnaffordableItemChangesNothing) {
  game::testing::WalletState(wallet()).m_killNum = 6;
  EXPECT_FALSE(ShopRules::BuyItem(2));
  EXPECT_EQ(LastText(), "货币不足!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 6);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyC, 0);
  EXPECT_EQ(item(2).m_buyNum, 0);
}

TEST_F(ShopRulesTest, DailyLimitDisablesTheItemAfterItsCount) {
  game::testing::WalletState(wallet()).m_money = 1000.0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ShopRules::CanPress(0));
    EXPECT_TRUE(ShopRules::BuyItem(0));
  }
  EXPECT_EQ(item(0).GetBuyNumText(), "3/3");
  EXPECT_FALSE(ShopRules::CanPress(0));
  EXPECT_FALSE(ShopRules::BuyItem(0));
  EXPECT_EQ(LastText(), "已达购买上限!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 700.0);
  EXPECT_EQ(item(0).m_buyNum, 3);
}

TEST_F(ShopRulesTest, OnceOnlyItemIsBoughtOnceAndUnlocksItsArrow) {
  game::testing::WalletState(wallet()).m_diamod = 2000;
  EXPECT_EQ(item(1).GetBuyNumText(), "0/1");
  EXPECT_TRUE(ShopRules::BuyItem(1));
  EXPECT_TRUE(manager().GetArrowByIdx(6).IsUnlock);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1500);
  EXPECT_EQ(item(1).GetBuyNumText(), "1/1");
  EXPECT_FALSE(ShopRules::CanPress(1));
  EXPECT_FALSE(ShopRules::BuyItem(1));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1500);
}

TEST_F(ShopRulesTest, ArrowAlreadyUnlockedIsNotSoldAgain) {
  manager().UnlockArrow(ArrowType::其他箭);  // the stage milestone came first
  game::testing::WalletState(wallet()).m_diamod = 2000;
  EXPECT_FALSE(ShopRules::BuyItem(1));
  EXPECT_EQ(LastText(), "箭矢已解锁!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 2000);
  EXPECT_EQ(item(1).m_buyNum, 0);
}

TEST_F(ShopRulesTest, KeyIsNotSoldWhileGrantsAreRefused) {
  game::testing::WalletState(wallet()).m_money = 1000.0;
  game::testing::WalletState(wallet()).m_keyB = 0;
  clock().m_isGetServer = false;
  EXPECT_FALSE(ShopRules::BuyItem(0));
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  clock().m_isGetServer = true;
  clock().m_isServerTrue = false;
  EXPECT_FALSE(ShopRules::BuyItem(0));
  EXPECT_EQ(LastText(), "检测到时间异常");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 1000.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 0);
  EXPECT_EQ(item(0).m_buyNum, 0);
}

TEST_F(ShopRulesTest, NewDayClearsDailyCountsAndKeepsOnceOnly) {
  shop().GetAllShopData()[0].m_buyNum = 3;
  shop().GetAllShopData()[1].m_buyNum = 1;
  shop().GetAllShopData()[1].m_isBuy = true;
  shop().GetAllShopData()[2].m_buyNum = 1;
  SaveWriter w;
  shop().SaveData(w);
  ASSERT_EQ(w.Bytes().size(), 15u);

  SaveReader sameDay(w.Bytes());
  shop().Init();
  ASSERT_TRUE(shop().LoadData(sameDay, false));
  EXPECT_EQ(item(0).m_buyNum, 3);
  EXPECT_FALSE(ShopRules::CanPress(0));
  EXPECT_TRUE(item(1).m_isBuy);

  SaveReader nextDay(w.Bytes());
  ASSERT_TRUE(shop().LoadData(nextDay, true));
  EXPECT_EQ(item(0).m_buyNum, 0);
  EXPECT_TRUE(ShopRules::CanPress(0));
  EXPECT_EQ(item(1).m_buyNum, 1);
  EXPECT_FALSE(ShopRules::CanPress(1));
  EXPECT_EQ(item(2).m_buyNum, 0);
}

TEST_F(ShopRulesTest, ReadingASectionChangesNothingUntilItIsApplied) {
  SaveWriter w;
  for (std::int32_t n : {2, 1, 1}) {
    w.WriteInt32(n);
    w.WriteBool(true);
  }
  SaveReader r(w.Bytes());
  const auto section = shop().ReadSection(r);
  ASSERT_TRUE(section);
  EXPECT_EQ(item(0).m_buyNum, 0);
  shop().ApplySection(*section, true);
  EXPECT_EQ(item(0).m_buyNum, 0);  // a new day
  EXPECT_EQ(item(1).m_buyNum, 1);  // once-only
  EXPECT_TRUE(item(0).m_isBuy);
}

TEST_F(ShopRulesTest, InitClearsCountsAndFlags) {
  shop().GetAllShopData()[1].m_buyNum = 1;
  shop().GetAllShopData()[1].m_isBuy = true;
  shop().Init();
  EXPECT_EQ(item(1).m_buyNum, 0);
  EXPECT_FALSE(item(1).m_isBuy);
}

TEST_F(ShopRulesTest, LoadRefusesNegativeCountAndShortData) {
  SaveWriter w;
  w.WriteInt32(2);
  w.WriteBool(false);
  w.WriteInt32(-1);
  w.WriteBool(false);
  w.WriteInt32(0);
  w.WriteBool(false);
  SaveReader negative(w.Bytes());
  EXPECT_FALSE(shop().LoadData(negative, false));
  SaveReader shortData(w.Bytes().data(), 5);
  EXPECT_FALSE(shop().LoadData(shortData, false));
  EXPECT_EQ(item(0).m_buyNum, 0);
}

TEST_F(ShopRulesTest, BuyShopByIdxDeliversWithoutPriceOrLimit) {
  game::testing::WalletState(wallet()).m_keyC = 0;
  shop().BuyShopByIdx(2);
  shop().BuyShopByIdx(2);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyC, 2);
  EXPECT_EQ(item(2).m_buyNum, 2);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
}

TEST_F(ShopRulesTest, ShippedCatalogueSellsEveryShopType) {
  IdleShopManager fresh;
  ASSERT_TRUE(fresh.EnsureCatalogue());
  std::set<ShopType> types;
  for (std::size_t i = 0; i < fresh.GetAllShopData().size(); ++i) {
    const ShopConfigData& s = fresh.GetAllShopData()[i];
    EXPECT_EQ(s.m_id, static_cast<std::int32_t>(i));
    types.insert(s.m_type);
  }
  for (int t = 1; t <= 9; ++t) EXPECT_TRUE(types.count(static_cast<ShopType>(t))) << t;
}

TEST_F(ShopRulesTest, CatalogueIdMustEqualPosition) {
  std::string error;
  const std::string text = R"({"items":[{"id":1,"name":"a","description":"","type":1,"icon":"","day_limit":1,
      "price_type":1,"price":5,"once_only":false}]})";
  EXPECT_FALSE(ShopCatalogue::Parse(text, &error));
  EXPECT_EQ(error, "item 0: \"id\" must equal its position");
}

}  // namespace
}  // namespace game
