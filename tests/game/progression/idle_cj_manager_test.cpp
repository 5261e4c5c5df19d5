/*
 * Tests how achievement counters grow, how a claim turns a met target into a reward and how
 * progress survives a save. The fixture installs two achievements with the same tiers, one fed by
 * kills and one by taps; the tests add to a counter by kind, claim by id and compare the wallet,
 * the last message and the stored progress. The save version is static state, so the fixture sets
 * it before each test and resets it after. The last two tests parse catalogue text without the
 * fixture.
 */
#include "game/progression/idle_cj_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/progression/cj_catalogue.h"
#include "game/progression/cj_rules.h"
#include "tests/game/progression/progression_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class IdleCjManagerTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    // Achievement 7 counts kills: targets 100, 200, ...; tiers alternate gold and diamonds,
    // tier 4 is a pet. Achievement 8 counts taps.
    IdleCjConfigData kills;
    kills.m_id = 7;
    kills.m_type = IdleCjType::杀怪数;
    // Tier 0 needs 100 and pays 10 gold, tier 1 needs 200 and pays 20 diamonds, and tier 19 needs
    // 2000. The claim tests rely on these amounts.
    for (int k = 0; k < IdleCjConfigData::kTierCount; ++k) {
      kills.m_needValue[k] = 100 * (k + 1);
      kills.m_rewardValue[k] = 10 * (k + 1);
      kills.m_rewardType[k] = k % 2 == 0 ? IdleCjRewardType::Money : IdleCjRewardType::Diamonds;
    }
    kills.m_rewardType[4] = IdleCjRewardType::Pet;
    IdleCjConfigData taps = kills;
    taps.m_id = 8;
    taps.m_type = IdleCjType::点击次数;
    cj().SetCatalogue({kills, taps});
    IdleCommon::version = IdleCommon::curVersion;
  }
  void TearDown() override {
    // The version outlives the fixture, so leaving it raised would change how later tests read
    // saves.
    IdleCommon::version = 1;
    ProgressionTest::TearDown();
  }
  // Looks the entry up on each call and dereferences it unchecked, so achievement 7 must be in the
  // catalogue.
  static IdleCjConfigData& Kills() { return *cj().GetCjDataById(7); }
};

TEST_F(IdleCjManagerTest, CountersFollowTheirKindAndSaturate) {
  cj().AddCjNum(IdleCjType::杀怪数, 5);
  cj().AddCjNum(IdleCjType::点击次数, 2);
  // Neither achievement counts this kind, so the 9 must land nowhere: kills stay at 5 and taps at
  // 2.
  cj().AddCjNum(IdleCjType::观看广告, 9);
  EXPECT_EQ(Kills().m_curValue, 5);
  EXPECT_EQ(cj().GetCjDataById(8)->m_curValue, 2);
  // 5 plus the largest int32 would overflow; the counter has to stop at the maximum, since a
  // wrapped negative count would make met targets look unmet.
  cj().AddCjNum(IdleCjType::杀怪数, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Kills().m_curValue, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(cj().GetCjDataById(99), nullptr);
}

TEST_F(IdleCjManagerTest, ATierIsClaimedWhenItsTargetIsMet) {
  cj().AddCjNum(IdleCjType::杀怪数, 99);
  EXPECT_FALSE(CjRules::GetReward(7));
  EXPECT_EQ(LastText(), "条件未达成！");
  cj().AddCjNum(IdleCjType::杀怪数, 1);  // exactly 100
  const double gold = game::testing::WalletState(wallet()).m_money;
  EXPECT_TRUE(CjRules::GetReward(7));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 10);
  EXPECT_EQ(LastText(), "金币数量10");
  EXPECT_EQ(Kills().m_curLv, 1);
  EXPECT_TRUE(Kills().m_isGet[0]);
  EXPECT_EQ(Kills().m_curValue, 100);  // the counter runs on; the next target is 200
  EXPECT_FALSE(CjRules::GetReward(7));
  EXPECT_EQ(LastText(), "条件未达成！");

  // The count was kept at 100, so another 100 reaches the second target of 200, and that tier pays
  // 20 diamonds.
  cj().AddCjNum(IdleCjType::杀怪数, 100);
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  EXPECT_TRUE(CjRules::GetReward(7));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 20);
  EXPECT_EQ(LastText(), "钻石数量20");
  EXPECT_FALSE(CjRules::GetReward(99));
}

TEST_F(IdleCjManagerTest, TiersClaimOneAtATimeUpToTheLast) {
  cj().AddCjNum(IdleCjType::杀怪数, 5000);
  AllowUnscripted();  // the pet tier
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  for (int k = 0; k < IdleCjConfigData::kTierCount; ++k) {
    EXPECT_FALSE(Kills().IsMax()) << k;
    ASSERT_TRUE(CjRules::GetReward(7)) << k;
    // The level stops at index 19. It is 19 after the nineteenth claim and after the twentieth, so
    // IsMax cannot be judged from the level alone.
    EXPECT_EQ(Kills().m_curLv, std::min(k + 1, 19)) << k;
    for (int j = 0; j < IdleCjConfigData::kTierCount; ++j) EXPECT_EQ(Kills().m_isGet[j], j <= k);
  }
  EXPECT_TRUE(Kills().IsMax());
  EXPECT_EQ(Kills().m_curLv, 19);
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 1);  // tier 4
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_quality, IdlePetQuality::ChuanShuo);
  EXPECT_FALSE(CjRules::GetReward(7));
  EXPECT_EQ(LastText(), "条件未达成！");
}

TEST_F(IdleCjManagerTest, AClaimTheWalletRefusesStaysOpen) {
  cj().AddCjNum(IdleCjType::杀怪数, 100);
  // Without the server time the wallet refuses the grant. The tier may be marked as claimed only
  // after the grant went through, or the reward would be lost.
  clock().m_isGetServer = false;
  EXPECT_FALSE(CjRules::GetReward(7));
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  EXPECT_FALSE(Kills().m_isGet[0]);
  EXPECT_EQ(Kills().m_curLv, 0);
  clock().m_isGetServer = true;
  EXPECT_TRUE(CjRules::GetReward(7));
}

TEST_F(IdleCjManagerTest, SaveSectionRoundTripsAndKeepsTheReviewFlagByVersion) {
  cj().AddCjNum(IdleCjType::杀怪数, 250);
  ASSERT_TRUE(cj().GetReward(7));
  IdleCjManagerTestAccess::DailyIsGet(cj()) = {true, false, false};
  IdleCjManagerTestAccess::DailyNum(cj()) = 1;
  IdleCjManagerTestAccess::IsPingLun(cj()) = true;
  SaveWriter w;
  cj().SaveData(w);
  // Each of the two achievements takes 8 bytes for level and count and 20 for its claim flags;
  // then come 3 daily flags, the 4-byte daily number and the one-byte review flag, 64 bytes in
  // all.
  EXPECT_EQ(w.Bytes().size(), 2 * (8u + 20u) + 3u + 4u + 1u);

  cj().Init();
  IdleCjManagerTestAccess::IsPingLun(cj()) = false;
  SaveReader r(w.Bytes());
  ASSERT_TRUE(cj().LoadData(r, false));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(Kills().m_curValue, 250);
  EXPECT_EQ(Kills().m_curLv, 1);
  EXPECT_TRUE(Kills().m_isGet[0]);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 1);
  EXPECT_TRUE(IdleCjManagerTestAccess::DailyIsGet(cj())[0]);
  EXPECT_TRUE(IdleCjManagerTestAccess::IsPingLun(cj()));

  // Version 1 has no review flag: one byte less, the flag as it was.
  IdleCommon::version = 1;
  IdleCjManagerTestAccess::IsPingLun(cj()) = false;
  // The flag is the last byte written, so cutting one byte gives the version 1 layout.
  std::vector<std::uint8_t> v1(w.Bytes().begin(), w.Bytes().end() - 1);
  SaveReader r1(v1);
  ASSERT_TRUE(cj().LoadData(r1, false));
  EXPECT_FALSE(IdleCjManagerTestAccess::IsPingLun(cj()));

  // Short or out-of-range data changes nothing.
  IdleCommon::version = IdleCommon::curVersion;
  cj().Init();
  SaveReader shortR(v1);
  EXPECT_FALSE(cj().LoadData(shortR, false));
  EXPECT_EQ(Kills().m_curValue, 0);
  std::vector<std::uint8_t> badLv = w.Bytes();
  // Byte 0 belongs to the first achievement's level; 20 is one past the last index 19.
  badLv[0] = 20;
  SaveReader badR(badLv);
  EXPECT_FALSE(cj().LoadData(badR, false));
  EXPECT_EQ(Kills().m_curLv, 0);
}

TEST(CjCatalogue, ShippedCatalogueCoversEveryCounterWithGrowingTiers) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  const auto text = engine::Resources::LoadText(CjCatalogue::kResource);
  ASSERT_TRUE(text.has_value());
  std::string error;
  const auto list = CjCatalogue::Parse(*text, &error);
  ASSERT_TRUE(list.has_value()) << error;
  for (int type = 1; type <= 6; ++type) {
    bool found = false;
    for (const IdleCjConfigData& c : *list) {
      if (static_cast<int>(c.m_type) != type) continue;
      found = true;
      // Holds the previous amount for each reward kind. A kind not seen yet starts at 0, so its
      // first amount must be positive; with gold 10, diamonds 5, gold 20 the last is compared with
      // 10, not 5.
      std::map<IdleCjRewardType, std::int32_t> last;
      for (int k = 0; k < IdleCjConfigData::kTierCount; ++k) {
        if (k > 0) {
          EXPECT_GT(c.m_needValue[k], c.m_needValue[k - 1]) << c.m_name << " tier " << k;
        }
        const IdleCjRewardType kind = c.m_rewardType[k];
        if (kind != IdleCjRewardType::Pet) {
          EXPECT_GT(c.m_rewardValue[k], last[kind]) << c.m_name << " tier " << k;
        }
        last[kind] = c.m_rewardValue[k];
        EXPECT_FALSE(c.m_rewardDes[k].empty());
      }
    }
    EXPECT_TRUE(found) << "no achievement counts kind " << type;
  }
}

TEST(CjCatalogue, RejectsBadRecords) {
  std::string tiers = "[";
  for (int k = 0; k < 20; ++k) {
    tiers += std::string(k ? "," : "") + R"({"need": )" + std::to_string(k + 1) +
             R"(, "reward": 5, "reward_type": 1, "reward_des": "x"})";
  }
  tiers += "]";
  auto doc = [&](const std::string& id, const std::string& type, const std::string& t) {
    return R"({"achievements": [{"id": )" + id + R"(, "name": "a", "icon": "", "des": "", "type": )" + type +
           R"(, "tiers": )" + t + "}]}";
  };
  std::string error;
  // The unchanged record has to parse first, or the refusals below could have some other cause.
  ASSERT_TRUE(CjCatalogue::Parse(doc("1", "2", tiers), &error).has_value()) << error;
  EXPECT_FALSE(CjCatalogue::Parse(doc("1", "7", tiers), &error).has_value());
  EXPECT_FALSE(CjCatalogue::Parse(doc("1", "2", "[]"), &error).has_value());
  std::string falling = tiers;
  // Just the third tier matches, as the targets stop at 20; they now run 1, 2, 0, 4.
  falling.replace(falling.find(R"("need": 3)"), 9, R"("need": 0)");
  EXPECT_FALSE(CjCatalogue::Parse(doc("1", "2", falling), &error).has_value());
  EXPECT_FALSE(CjCatalogue::Parse(doc("1", "2", tiers).replace(0, 1, "["), &error).has_value());
}

}  // namespace
}  // namespace game::testing
