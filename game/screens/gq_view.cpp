#include "game/screens/gq_view.h"

#include "engine/core/game_object.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/grant_gate.h"

namespace game::screens {
namespace {

void Refuse(const char* text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

}  // namespace

void GqView::Awake() {
  if (engine::GameObject* tabs = Child(kTabsPath)) {
    for (std::size_t i = 0; i < tabs->transform().childCount(); ++i)
      Bind(tabs->transform().GetChild(i)->gameObject(), "", [this, i] { ShowView(static_cast<std::int32_t>(i)); });
  }
  Bind(kStartTaPath, [this] { StartTa(); });
  Bind(kRewardPath, [this] { GetReward(); });
  m_petLevels = RowList(Child(kPetLevelsPath), Child(kPetTemplatePath));
  if (m_petLevels.Resize(kPetLevels)) {
    for (std::int32_t num = 1; num <= kPetLevels; ++num) {
      engine::GameObject& row = *m_petLevels.Row(static_cast<std::size_t>(num - 1));
      SetText(row, "名称", "森林" + std::to_string(num) + "层");
      SetText(row, "条件", "第" + std::to_string(GqRules::PetChallengeStage(num)) + "关解锁 · 钥匙×" + std::to_string(num));
      Bind(row, "", [num] {
        if (IdleGqManager* field = IdleGqManager::Find()) field->ChallengePetData(num);
      });
    }
  }
  ShowView(0);
}

void GqView::Update() {
  const IdleResManager& wallet = IdleResManager::GetInstance();
  SetText(kTaKeyPath, "X" + std::to_string(wallet.m_keyB));
  SetText(kPetKeyPath, "X" + std::to_string(wallet.m_keyA));
  const IdleGqManager* field = IdleGqManager::Find();
  SetText(kTaMaxPath, "当前层数:" + std::to_string(field ? field->m_maxTalv : 0));
  SetText(kIsGetPath, field && field->m_isGet ? "已领取" : "领取");
}

void GqView::ShowView(std::int32_t idx) {
  engine::GameObject* views = Child(kViewsPath);
  if (views == nullptr) return;
  for (std::size_t i = 0; i < views->transform().childCount(); ++i)
    views->transform().GetChild(i)->gameObject().SetActive(static_cast<std::int32_t>(i) == idx);
}

void GqView::StartTa() {
  IdleGqManager* field = IdleGqManager::Find();
  if (field == nullptr) return;
  if (IdleManager::GetInstance().m_GqId < kTowerStage) return Refuse("通过第80关解锁挑战!");
  if (field->m_state == GqState::QianTA) return Refuse("正在挑战！");
  IdleResManager& wallet = IdleResManager::GetInstance();
  if (!wallet.HasEncough(IdleResType::Key2, 1)) return Refuse("塔之匙不足！");
  wallet.SpendCostItem(IdleResType::Key2, 1);
  field->ChallengeTaGQ();
}

void GqView::GetReward() {
  IdleGqManager* field = IdleGqManager::Find();
  if (field == nullptr) return;
  IdleManager& game = IdleManager::GetInstance();
  if (game.m_GqId < kTowerStage) return Refuse("通过第80关领取!");
  if (field->m_isGet) return Refuse("已领取");
  if (!WalletAcceptsGrants(IdleResType::Diamon)) return;
  const std::int32_t diamonds = field->m_maxTalv * kDiamondsPerFloor;
  IdleResManager::GetInstance().AddCostItem(IdleResType::Diamon, diamonds);
  game.ShowMsg("获得钻石*" + std::to_string(diamonds), IdleColor::Red());
  field->m_isGet = true;
  game.SaveByBin();
}

}  // namespace game::screens
