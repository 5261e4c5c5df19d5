/*
 * Runs the challenge panel: tabs that switch between views, the tower's start and reward buttons,
 * and a list of pet challenge levels. Awake binds the buttons and writes the level rows once,
 * while Update rewrites the key counts and tower progress each frame.
 */
#include "game/screens/gq_view.h"

#include "engine/core/game_object.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/tower_rules.h"

namespace game::screens {
void GqView::Awake() {
  if (engine::GameObject* tabs = Child(kTabsPath)) {
    for (std::size_t i = 0; i < tabs->transform().childCount(); ++i)
      Bind(tabs->transform().GetChild(i)->gameObject(), "", [this, i] { ShowView(static_cast<std::int32_t>(i)); });
  }
  Bind(kStartTaPath, [this] { StartTa(); });
  Bind(kRewardPath, [this] { GetReward(); });
  m_petLevels = RowList(Child(kPetLevelsPath), Child(kPetTemplatePath));
  // Rows are dereferenced only when Resize succeeds.
  if (m_petLevels.Resize(kPetLevels)) {
    // Levels count from 1 and rows from 0, so level 3 sits in row 2 and its text asks for 3 keys.
    for (std::int32_t num = 1; num <= kPetLevels; ++num) {
      engine::GameObject& row = *m_petLevels.Row(static_cast<std::size_t>(num - 1));
      SetText(row, "名称", "森林" + std::to_string(num) + "层");
      SetText(row, "条件",
              "第" + std::to_string(GqRules::PetChallengeStage(num)) + "关解锁 · 钥匙×" + std::to_string(num));
      Bind(row, "", [num] {
        // The manager is looked up on each press, as it may not exist; the press then does
        // nothing.
        if (IdleGqManager* field = IdleGqManager::Find()) field->ChallengePetData(num);
      });
    }
  }
  ShowView(0);
}

void GqView::Update() {
  const IdleResManager& wallet = IdleResManager::GetInstance();
  SetText(kTaKeyPath, "X" + std::to_string(wallet.Held().m_keyB));
  SetText(kPetKeyPath, "X" + std::to_string(wallet.Held().m_keyA));
  const IdleGqManager* field = IdleGqManager::Find();
  // Without a manager the tower level reads 0 and the reward shows as unclaimed.
  SetText(kTaMaxPath, "当前层数:" + std::to_string(field ? field->GetMaxTalv() : 0));
  SetText(kIsGetPath, field && field->IsGetTowerReward() ? "已领取" : "领取");
}

// Tab and view are paired by child position, so both must be in the same order; an index with no
// matching child hides all views.
void GqView::ShowView(std::int32_t idx) {
  engine::GameObject* views = Child(kViewsPath);
  if (views == nullptr) return;
  for (std::size_t i = 0; i < views->transform().childCount(); ++i)
    views->transform().GetChild(i)->gameObject().SetActive(static_cast<std::int32_t>(i) == idx);
}

void GqView::StartTa() { TowerRules::StartTa(); }

void GqView::GetReward() { TowerRules::GetReward(); }

}  // namespace game::screens
