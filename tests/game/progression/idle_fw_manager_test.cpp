/*
 * Tests the life of a rune: drawn by two random numbers, kept in an inventory grouped by quality,
 * socketed into an arrow, broken down for currency, and saved. Own places runes straight into the
 * inventory and Script fixes the next random numbers, so a test can name the exact rune and socket
 * it expects. The manager addresses a rune by its inventory index and a socket by arrow and socket
 * number, two numberings that are easy to mix up. Later tests cover the bonus a socketed rune
 * gives its arrow and the checks on saves and catalogues.
 */
#include "game/progression/idle_fw_manager.h"

#include <set>

#include "engine/core/debug.h"
#include "game/vocabulary/idle_math.h"
#include "game/data/save_io.h"
#include "game/progression/fw_catalogue.h"
#include "weapon_shop_rune_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

class IdleFwManagerTest : public testing::WeaponShopRuneTest {};

TEST_F(IdleFwManagerTest, DrawRollBoundaries) {
  struct Case {
    int r;
    FwQuality q;
  };
  // The rolls bracket each threshold: out of 100, 60 give D, 25 C, 10 B, 4 A and 1 S.
  for (const Case c : {Case{0, FwQuality::D}, Case{59, FwQuality::D}, Case{60, FwQuality::C}, Case{84, FwQuality::C},
                       Case{85, FwQuality::B}, Case{94, FwQuality::B}, Case{95, FwQuality::A}, Case{98, FwQuality::A},
                       Case{99, FwQuality::S}}) {
    EXPECT_EQ(IdleFwManager::QualityForRoll(c.r), c.q) << c.r;
  }
}

TEST_F(IdleFwManagerTest, DrawPicksADesignOfTheRolledQuality) {
  // A draw takes two numbers, the quality roll and then an index among the designs of that
  // quality.
  Script({98, 0});  // A: one design
  runes().GetOne();
  Script({99, 1});  // S: the second of two designs (ids 5, 15)
  runes().GetOne();
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{4, 15}));
  const IdleFwData& fw = runes().GetAllFwData()[1];
  EXPECT_EQ(fw.m_lv, 1);
  EXPECT_EQ(fw.m_arrowId, -1);
  EXPECT_EQ(fw.m_arrowIdx, -1);
}

TEST_F(IdleFwManagerTest, DrawTenAddsTenRunes) {
  for (int i = 0; i < 10; ++i) Script({0, 0});
  runes().GetTen();
  EXPECT_EQ(runes().GetAllFwData().size(), 10u);
}

TEST_F(IdleFwManagerTest, InventoryRegroupsByQualityKeepingOrderAndSockets) {
  Own(5);           // S
  Own(1, 1, 3, 2);  // D, socketed
  Own(13);          // B
  Own(3, 2);        // B
  Script({0, 0});   // a new D rune
  runes().GetOne();
  // Runes are grouped from D up to S and keep their earlier order within a quality: the old D rune
  // stays before the new one, and 13 before 3. Inventory indexes can therefore shift after a draw.
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{1, 1, 13, 3, 5}));
  const IdleFwData& socketed = runes().GetAllFwData()[0];
  EXPECT_EQ(socketed.m_arrowId, 3);
  EXPECT_EQ(socketed.m_arrowIdx, 2);
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowId, -1);
  EXPECT_EQ(runes().GetAllFwData()[3].m_lv, 2);
}

TEST_F(IdleFwManagerTest, MissingQualityLogsAndAddsNothing) {
  runes().SetFwConfigData({Design(1, insType::Atk, 10, "符")});
  EXPECT_FALSE(runes().HasEveryQuality());
  engine::LogCapture capture;
  runes().AddFwQuality(FwQuality::S);
  EXPECT_TRUE(capture.Contains("出问题了!!!"));
  EXPECT_TRUE(runes().GetAllFwData().empty());
}

TEST_F(IdleFwManagerTest, SeventhRuneIsRefusedAndAFreedSocketIsReused) {
  for (int i = 0; i < 7; ++i) Own(1);
  for (int s = 0; s < 6; ++s) {
    // EquipFw takes the arrow and the rune's inventory index and fills the lowest free socket, so
    // rune s lands in socket s.
    ASSERT_TRUE(runes().EquipFw(0, s));
    EXPECT_EQ(runes().GetAllFwData()[static_cast<std::size_t>(s)].m_arrowIdx, s);
  }
  EXPECT_FALSE(runes().EquipFw(0, 6));
  EXPECT_EQ(LastText(), "没有可装位置");
  EXPECT_TRUE(LastIsRed());
  EXPECT_EQ(runes().GetAllFwData()[6].m_arrowId, -1);
  EXPECT_EQ(runes().GetFwByArrowId(0).size(), 6u);
  EXPECT_TRUE(runes().EquipFw(1, 6));  // another arrow has room
  // A socketed rune cannot be socketed again, so the seventh rune has to be loose before the reuse
  // below.
  runes().UnEquipFw(1, 0);

  runes().UnEquipFw(0, 2);
  EXPECT_EQ(runes().GetFwByArrowId(0).size(), 5u);
  EXPECT_EQ(runes().GetAllFwData()[2].m_arrowId, -1);
  // Sockets 0, 1, 3, 4 and 5 are taken, so the rune gets the gap at 2, not a number derived from
  // the count of 5.
  ASSERT_TRUE(runes().EquipFw(0, 6));
  EXPECT_EQ(runes().GetAllFwData()[6].m_arrowIdx, 2);
  EXPECT_EQ(runes().GetAllFwData()[6].m_arrowId, 0);
}

TEST_F(IdleFwManagerTest, SocketedRuneCannotBeSocketedAgain) {
  Own(1, 1, 2, 0);
  EXPECT_FALSE(runes().EquipFw(4, 0));
  EXPECT_EQ(runes().GetAllFwData()[0].m_arrowId, 2);
  EXPECT_FALSE(runes().EquipFw(7, 0));
  EXPECT_FALSE(runes().EquipFw(0, 5));
}

TEST_F(IdleFwManagerTest, UnsocketingAnEmptySocketDoesNothing) {
  Own(1, 1, 0, 1);
  // Arrow and socket must both match: the first call has the right arrow and the wrong socket, the
  // second the reverse.
  runes().UnEquipFw(0, 0);
  runes().UnEquipFw(1, 1);
  EXPECT_EQ(runes().GetAllFwData()[0].m_arrowIdx, 1);
}

TEST_F(IdleFwManagerTest, BreakdownByQualityGrantsItsValueAndLeavesSocketedRunes) {
  Own(3);
  Own(13, 1, 5, 0);
  Own(13);
  Own(1);
  Own(3, 4);
  game::testing::WalletState(wallet()).m_kaHun = 1;
  // Three of the four B runes are loose and together bring 9, so the balance goes from 1 to 10.
  // The 13 on arrow 5 stays, because its arrow still uses it.
  runes().FenJieByType(FwQuality::B);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 10);
  EXPECT_EQ(LastText(), "获得卡魂:9");
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{13, 1}));
  EXPECT_EQ(runes().GetAllFwData()[0].m_arrowId, 5);
}

TEST_F(IdleFwManagerTest, BreakdownKeepsTheRunesWhileGrantsAreRefused) {
  Own(3);
  Own(3);
  // The grant is refused without the server time, so runes may be removed only after it has
  // succeeded.
  clock().m_isGetServer = false;
  runes().FenJieByType(FwQuality::B);
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  EXPECT_EQ(runes().GetAllFwData().size(), 2u);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 0);
}

TEST_F(IdleFwManagerTest, RuneValueGrowsByHalfItsBasePerLevel) {
  struct Case {
    std::int32_t lv;
    float value;
    const char* des;
  };
  // The value is base x (1 + (level - 1) / 2): base 10 gives 20 at level 3 and 30 at level 5.
  for (const Case c : {Case{1, 10.0f, "攻击+10%"}, Case{3, 20.0f, "攻击+20%"}, Case{5, 30.0f, "攻击+30%"}}) {
    IdleFwData fw;
    fw.m_id = 1;
    fw.m_lv = c.lv;
    EXPECT_EQ(fw.GetValue(), c.value);
    EXPECT_EQ(fw.GetDes(), c.des);
    EXPECT_EQ(fw.GetName(), "符1lv." + std::to_string(c.lv));
  }
  IdleFwData odd;
  odd.m_id = 13;  // Bj 7
  odd.m_lv = 2;
  EXPECT_EQ(odd.GetValue(), 10.5f);
  EXPECT_EQ(odd.GetDes(), "暴击率+10.5%");
  // The level is still 2, so base 4 gives 6, and the text shows a whole value without a decimal.
  odd.m_id = 15;
  EXPECT_EQ(odd.GetDes(), "最终伤害+6%");
  EXPECT_EQ(odd.GetQuality(), FwQuality::S);
}

TEST_F(IdleFwManagerTest, BonusSumsTheSocketedRunesOfThatArrowAndAttribute) {
  Own(1, 3, 2, 0);   // Atk 20
  Own(2, 1, 2, 1);   // Atk 10
  Own(13, 1, 2, 2);  // Bj 7
  Own(15, 1, 2, 3);  // FinAtk 4
  Own(1, 5, 4, 0);   // another arrow
  Own(1, 5);         // inventory
  // Attack runes add up to 20 + 10 = 30 percent and return that share of the third argument, 300
  // of 1000. The other attributes return their plain sum, so an argument of 0 still gives 7 for
  // Bj.
  EXPECT_FLOAT_EQ(runes().GetBuffValue(2, insType::Atk, 1000), 300.0f);
  EXPECT_FLOAT_EQ(runes().GetBuffValue(2, insType::Atk, 1), 0.3f);  // no truncation
  EXPECT_EQ(runes().GetBuffValue(2, insType::Bj, 0), 7.0f);
  EXPECT_EQ(runes().GetBuffValue(2, insType::FinAtk, 0), 4.0f);
  EXPECT_EQ(runes().GetBuffValue(2, insType::BjVal, 0), 0.0f);
  EXPECT_EQ(runes().GetBuffValue(2, insType::CD, 0), 0.0f);
  EXPECT_FLOAT_EQ(runes().GetBuffValue(4, insType::Atk, 100), 30.0f);
}

TEST_F(IdleFwManagerTest, SocketedRunesFeedTheirArrowsFigures) {
  IdleArrowData& arrow = manager().GetArrowByIdx(2);
  arrow.IsUnlock = true;
  arrow.m_buff.clear();
  // Read before any rune is socketed, so the rise of 7 below is the rune's alone.
  const std::int32_t bj = arrow.GetRealBj();
  const std::int32_t otherBj = manager().GetArrowByIdx(3).GetRealBj();
  Own(13, 1, 2, 0);                                            // Bj 7
  Own(15, 1, 2, 1);                                            // FinAtk 4
  Own(1, 1, 2, 2);                                             // Atk 10 %
  Own(13, 5);                                                  // in the inventory: counts nowhere
  ASSERT_EQ(manager().GetSpendData(2, arrow.Lev).m_atk, 130);  // cfg_ArrowSpend level 1, third kind
  EXPECT_EQ(arrow.GetRealBj(), bj + 7);
  EXPECT_EQ(arrow.GetRealOtherDamge(), 4);
  EXPECT_EQ(arrow.GetRealAtk(2), 144);                         // 130 + 1 (strengthening level 1) + 13 (the rune's 10 %)
  EXPECT_EQ(manager().GetArrowByIdx(3).GetRealBj(), otherBj);  // other arrows get nothing
}

TEST_F(IdleFwManagerTest, NewGameHasNoRunes) {
  Own(1);
  Own(2, 1, 0, 0);
  runes().Init();
  EXPECT_TRUE(runes().GetAllFwData().empty());
}

TEST_F(IdleFwManagerTest, SaveSectionRoundTrips) {
  Own(1, 3, 2, 0);
  Own(13);
  SaveWriter w;
  runes().SaveData(w);
  // A 4-byte count, then four 4-byte numbers per rune: 36 bytes.
  ASSERT_EQ(w.Bytes().size(), 4u + 2 * 16u);
  runes().GetAllFwData().clear();
  SaveReader r(w.Bytes());
  ASSERT_TRUE(runes().LoadData(r, true));
  ASSERT_EQ(runes().GetAllFwData().size(), 2u);
  const IdleFwData& a = runes().GetAllFwData()[0];
  EXPECT_EQ(a.m_id, 1);
  EXPECT_EQ(a.m_lv, 3);
  EXPECT_EQ(a.m_arrowId, 2);
  EXPECT_EQ(a.m_arrowIdx, 0);
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowId, -1);
}

TEST_F(IdleFwManagerTest, LoadRefusesDamagedSections) {
  struct Rune {
    std::int32_t id, lv, arrow, socket;
  };
  const std::vector<std::vector<Rune>> bad = {
      {{99, 1, -1, -1}},             // unknown design
      {{1, 0, -1, -1}},              // level 0
      {{1, 6, -1, -1}},              // level 6
      {{1, 1, 7, 0}},                // no such arrow
      {{1, 1, 0, 6}},                // no such socket
      {{1, 1, -1, 3}},               // a socket in the inventory
      {{1, 1, 0, 1}, {2, 1, 0, 1}},  // a shared socket
  };
  // Stands for the current inventory. It must still be there alone after all the refusals, so a
  // section has to be checked in full before anything is replaced.
  Own(2);
  for (const auto& runesIn : bad) {
    SaveWriter w;
    w.WriteInt32(static_cast<std::int32_t>(runesIn.size()));
    for (const Rune& x : runesIn) {
      for (std::int32_t v : {x.id, x.lv, x.arrow, x.socket}) w.WriteInt32(v);
    }
    SaveReader r(w.Bytes());
    EXPECT_FALSE(runes().LoadData(r, false));
  }
  for (std::int32_t count : {-1, 1000}) {
    SaveWriter w;
    // No rune follows the count, so 1000 has to be refused for lack of data and -1 for its sign.
    w.WriteInt32(count);
    SaveReader r(w.Bytes());
    EXPECT_FALSE(runes().LoadData(r, false)) << count;
  }
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{2}));  // nothing changed
}

TEST_F(IdleFwManagerTest, ShippedCatalogueHasEveryQualityAndTheFourAttributes) {
  IdleFwManager fresh;
  ASSERT_TRUE(fresh.EnsureCatalogue());
  EXPECT_TRUE(fresh.HasEveryQuality());
  std::set<insType> attributes;
  for (const IdleFwConfigData& d : fresh.m_fwCfgData) attributes.insert(d.m_type);
  EXPECT_EQ(attributes, (std::set<insType>{insType::Atk, insType::Bj, insType::BjVal, insType::FinAtk}));
}

TEST_F(IdleFwManagerTest, CatalogueWithoutAQualityIsRefused) {
  std::string error;
  // The one design is of quality D, so C is the first gap reported.
  EXPECT_FALSE(FwCatalogue::Parse(R"({"runes":[{"id":1,"name":"a","quality":1,"type":1,"value":3}]})", &error));
  EXPECT_EQ(error, "no design of quality C");
  // Qualities are missing here too, yet the type is reported: a bad record is caught before the
  // catalogue is judged as a whole.
  EXPECT_FALSE(FwCatalogue::Parse(R"({"runes":[{"id":1,"name":"a","quality":1,"type":4,"value":3}]})", &error));
  EXPECT_EQ(error, "rune 0: \"type\" must be 1 (Atk), 2 (Bj), 3 (BjVal) or 5 (FinAtk)");
}

}  // namespace
}  // namespace game
