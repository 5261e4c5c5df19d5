/*
 * Shows and pays out one OfflineReward, which holds both the numbers and the open state. OnCreated
 * shows the panel only if the calculation succeeds, and Update hides it once the reward is no
 * longer open.
 */
#include "game/screens/offline_view.h"

#include <string>

namespace game::screens {

void OfflineView::Awake() {
  Bind(kClaimPath, [this] { GetReward(); });
  Bind(kAdClaimPath, [this] { GetForReward(); });
}

void OfflineView::OnCreated() {
  if (m_reward->ComputeFromGame()) Show();
}

// A reward that is already open is not calculated again, so its numbers stay put.
void OfflineView::OnShow() {
  // Opened by hand (idle_archer --panel offline) without time away: the numbers of no time.
  if (!m_reward->IsOpen() && !m_reward->ComputeFromGame()) m_reward->Compute(0, 1);
  ShowNumbers();
}

void OfflineView::ShowNumbers() {
  SetText(kMoneyPath, std::to_string(m_reward->m_rewardMoney));
  SetText(kDialmondsPath, std::to_string(m_reward->m_rewardDialmonds));
  SetText(kPetPath, m_reward->PetText());
  SetText(kArrowPath, m_reward->ArrowText());
}

void OfflineView::Update() {
  if (!m_reward->IsOpen()) Hide();
}

void OfflineView::GetReward() {
  if (m_reward->GetReward()) Hide();
}

void OfflineView::GetForReward() { m_reward->GetForReward(); }

}  // namespace game::screens
