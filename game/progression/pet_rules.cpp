/*
 * Carries out the pet screens' actions by checking the roster and the wallet, taking the price and
 * then changing the pet. In the paid actions each test comes before the first payment, so a
 * refusal costs nothing. The actions that work on a selection take it by reference and set it to
 * -1 once they have acted on it.
 */
#include "game/progression/pet_rules.h"

#include <string>

#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_pet_manager.h"

namespace game {
namespace {

// Returns false in each case, so a caller can show the message and leave in one return statement.
bool Refuse(const char* text) {
  IdleManager::GetInstance().ShowMsg(text, IdleColor::Red());
  return false;
}

IdleResManager& Wallet() { return IdleResManager::GetInstance(); }
IdlePetManager& Roster() { return IdlePetManager::GetInstance(); }

}  // namespace

bool PetRules::UpLv(std::int32_t petIdx) {
  IdlePetData* pet = Roster().GetPetByIdx(petIdx);
  if (pet == nullptr) return false;
  if (pet->IsMaxLv()) return Refuse("已达到最高级!");
  // Read once before LvUp, so the check and the payment use the same figure.
  const std::int32_t price = pet->GetlvNum();
  if (!Wallet().HasEncough(IdleResType::Money, price)) return Refuse("金币不足!");
  Wallet().SpendCostItem(IdleResType::Money, price);
  pet->LvUp();
  return true;
}

bool PetRules::RefreshCj(std::int32_t petIdx) {
  IdlePetData* pet = Roster().GetPetByIdx(petIdx);
  if (pet == nullptr) return false;
  const std::int32_t price = pet->GetRefresNum();
  if (!Wallet().HasEncough(IdleResType::JingHua, price)) return Refuse("精华不足!");
  Wallet().SpendCostItem(IdleResType::JingHua, price);
  pet->ReserJh();
  return true;
}

bool PetRules::Resetlv() {
  IdlePetData* pet = Roster().GetBattlePet();
  if (pet == nullptr) return false;
  if (!Wallet().HasEncough(IdleResType::Key3, 1)) return Refuse("重生丹不足!");
  Wallet().SpendCostItem(IdleResType::Key3, 1);
  pet->ChongSheng();
  return true;
}

bool PetRules::LearnSkill(std::int32_t bookIdx) {
  IdlePetSkillData* book = Roster().GetSkillByIdx(bookIdx);
  // A position outside the catalogue and a kind with no copies left get the same message. The null
  // test has to come first, as m_num is read through the pointer.
  if (book == nullptr || book->m_num <= 0) return Refuse("技能书不足");
  IdlePetData* pet = Roster().GetBattlePet();
  if (pet == nullptr || !pet->CanLearnSkll()) return Refuse("技能槽不解锁");
  const std::int32_t price = book->GetNeedDiamonds();
  if (!Wallet().HasEncough(IdleResType::Diamon, price)) return Refuse("钻石不足!");
  Wallet().SpendCostItem(IdleResType::Diamon, price);
  pet->LearnSkill(book->m_id);
  book->m_num -= 1;
  // Saved last, so the payment, the learned skill and the used book reach the file together.
  IdleManager::GetInstance().SaveByBin();
  return true;
}

bool PetRules::ChuZhanBattle(std::int32_t& selection) {
  if (selection < 0) return false;
  const bool done = Roster().ChuZhan(selection);
  // Cleared even when ChuZhan returns false, so another press does nothing until a pet is selected
  // again.
  selection = -1;
  return done;
}

bool PetRules::FangSheng(std::int32_t& selection) {
  if (selection < 0) return false;
  const bool done = Roster().FenJie(selection);
  selection = -1;
  return done;
}

std::int32_t PetRules::FenJie(const QualityToggles& toggles, std::int32_t& selection) {
  std::int32_t total = 0;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    // Toggles count from 0 and qualities from 1: toggle 0 stands for quality 1 and toggle 3 for
    // quality 4.
    if (toggles[i]) total = SaturatingAdd(total, Roster().FenJieByType(static_cast<IdlePetQuality>(i + 1)));
  }
  selection = -1;
  return total;
}

std::int32_t PetRules::FenJieQuality(IdlePetQuality quality, std::int32_t& selection) {
  const std::int32_t total = Roster().FenJieByType(quality);
  selection = -1;
  return total;
}

void PetRules::SelectFen(std::int32_t idx, QualityToggles& toggles) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(toggles.size())) return;
  bool& toggle = toggles[static_cast<std::size_t>(idx)];
  // Flipped before the call below, so the roster receives the new state and not the old one.
  toggle = !toggle;
  Roster().SetAutoFen(static_cast<IdlePetQuality>(idx + 1), toggle);
}

}  // namespace game
