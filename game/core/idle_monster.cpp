/*
 * Carries one monster from its first hit to its payout. ReceiveHp gets the damage from the
 * manager, or from the fighting pet, lowers the hit points and refreshes the bar; at zero it runs
 * Die before showing the number. Die pays through the wallet and only queues the object for
 * destruction, so the rest of the hit still works on a live object. Finally the damage numbers
 * move to a separate holder, where they can finish their tween without the monster.
 */
#include "game/core/idle_monster.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/field_view.h"
#include "game/core/battle_bonus_link.h"
#include "game/core/battle_cj_link.h"
#include "game/core/battle_pet_link.h"
#include "game/core/hp_ui.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "infra/scene_object_pool.h"

namespace game {

void IdleMonster::Awake() {
  // Copies keep references to the template's children: find this copy's own text node.
  engine::GameObject* node = textNode.get();
  if (node == nullptr || !node->transform().IsChildOf(transform())) {
    engine::Transform* found = transform().Find(kTextNodeName);
    textNode = found ? &found->gameObject() : &gameObject();
  }
}

// The hit points are copied from m_maxHP once, here, so SetMaxHp has to run before Start; a later
// call changes only the full value and with it the rate.
void IdleMonster::Start() {
  if (engine::GameObject* tpl = textTemplate.get(); tpl != nullptr && !tpl->isTemplate()) tpl->SetActive(false);
  m_curHp = m_maxHP;
}

float IdleMonster::GetHpRate() const { return m_maxHP > 0.0f ? m_curHp / m_maxHP : 0.0f; }

void IdleMonster::ReceiveHp(std::int32_t arrowIdx, bool isPet) {
  if (m_dead) return;
  IdleManager& manager = IdleManager::GetInstance();
  // The sign only marks a critical hit: -120 is a critical hit of 120.
  const std::int32_t d = manager.GetMainDamage(arrowIdx);
  bool critical = d < 0;
  double dmg = std::fabs(static_cast<double>(d));

  HPUI* bar = HealthBar();
  if (isPet && bar != nullptr) {
    // With no fighting pet the arrow's damage stands.
    if (const auto p = BattlePetLink::Get().BattlePetDamage()) {
      critical = *p < 0;
      dmg = std::fabs(static_cast<double>(*p));
    }
  }

  // The fraction is cut here as ShowDamage cuts it, so the points lost match the number shown:
  // 37.9 takes 37 and shows -37.
  m_curHp -= static_cast<float>(TruncToInt32(dmg));
  if (bar != nullptr) bar->SetUIRate(GetHpRate());
  if (m_curHp <= 0.0f) Die(arrowIdx);
  ShowDamage(dmg, critical);
  // Must follow ShowDamage, or the number of the killing hit would still hang under the monster
  // and vanish with it.
  if (m_dead) ReleaseNumbers();
}

HPUI* IdleMonster::HealthBar() {
  HPUI* bar = m_bar.get();
  if (bar == nullptr || !bar->transform().IsChildOf(transform())) {
    bar = GetComponentInChildren<HPUI>(true);
    m_bar.Reset(bar);
  }
  return bar;
}

void IdleMonster::ReleaseNumbers() {
  // The monster goes at the end of this frame; its numbers finish rising where it stood.
  engine::GameObject* node = textNode.get();
  if (node == nullptr || node->transform().childCount() == 0) return;
  engine::Transform& from = node->transform();
  engine::GameObject& holder = engine::GameObject::Create("damageNumbers");
  holder.transform().SetPosition(from.position());
  holder.transform().SetRotation(from.rotation());
  // With the world scale, position and rotation taken over, the children keep their local values
  // in SetParent, so their running tweens carry on without a jump.
  holder.transform().SetLocalScale(from.lossyScale());
  while (from.childCount() > 0) from.GetChild(0)->SetParent(&holder.transform(), false);
  // The extra 0.1 s lets the newest number end its 0.35 s tween and leave for the pool before the
  // holder is destroyed with whatever is still under it.
  engine::Object::Destroy(&holder, kNumberSeconds + 0.1f);
}

void IdleMonster::Die(std::int32_t arrowIdx) {
  m_dead = true;
  if (auto* field = IdleGqManager::Find()) {
    field->RemoveMaster(gameObject());
    field->CountKill();
  }
  IdleManager& manager = IdleManager::GetInstance();
  // Both bonuses are worked out from this base, so they add up without compounding: base 100 with
  // bonuses of 20 and 5 pays 125.
  const std::int32_t base = m_money;
  const std::int32_t weaponBonus = TruncToInt32(BattleBonusLink::Get().WeaponBonus(insType::Money, base));
  // A projectile whose index names no arrow (authored content) pays no slot bonus; the kill
  // itself still completes.
  std::int32_t slotBonus = 0;
  if (arrowIdx >= 0 && static_cast<std::size_t>(arrowIdx) < manager.m_arrowData.size())
    slotBonus = TruncToInt32(manager.GetArrowByIdx(arrowIdx).GetMainMoney(base));
  else engine::Debug::LogError("IdleMonster: no arrow " + std::to_string(arrowIdx) + " for the kill's gold bonus");
  m_money = SaturatingAdd(SaturatingAdd(base, weaponBonus), slotBonus);

  IdleResManager& wallet = IdleResManager::GetInstance();
  // Double money is a second payment of the same sum; the achievement below counts it once.
  if (wallet.Held().m_isDoubleMoney) wallet.AddCostItem(IdleResType::Money, m_money);
  wallet.AddCostItem(IdleResType::Money, m_money);
  const BattleCjLink& cj = BattleCjLink::Get();
  cj.AddCjNum(IdleCjType::获取金币, m_money);
  wallet.AddCostItem(IdleResType::KillNum, 1);
  cj.AddCjNum(IdleCjType::杀怪数, 1);

  const BattlePetLink& pets = BattlePetLink::Get();
  const int r = engine::Random::Range(0, kPetRoll);
  if (r >= kPetRollFrom && pets.PetCount() <= kMaxPetsForHatch) {
    pets.CreatePet();
    infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet);
  }
  engine::Object::Destroy(&gameObject());
}

void IdleMonster::ShowDamage(double dmg, bool critical) {
  const engine::GameObject* tpl = textTemplate.get();
  engine::GameObject* node = textNode.get();
  if (tpl == nullptr || node == nullptr) return;
  infra::SceneObjectPool* pool = infra::SceneObjectPool::For(*tpl, kPooledNumbers, m_numberPool);
  engine::GameObject* taken = pool ? pool->GetUnder(node->transform()) : nullptr;
  engine::GameObject& number = taken ? *taken : engine::GameObject::Instantiate(*tpl, &node->transform());
  number.transform().SetLocalPosition({0.0f, -5.0f, 0.0f});
  number.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  number.SetActive(true);
  if (auto* text = number.GetComponent<engine::ui::TextMesh>()) {
    char digits[24] = {'-'};
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, static_cast<long long>(dmg)).ptr;
    text->text.assign(digits, end);
    const auto* plain = tpl->GetComponent<engine::ui::TextMesh>();
    // Colour and weight are set for each hit, since a reused number may still carry the red and
    // bold of an earlier critical one.
    text->color = critical ? engine::ui::Color::Red() : plain ? plain->color : text->color;
    text->bold = critical || (plain && plain->bold);
  }
  engine::Tween::LocalMoveY(number, 2.0f, kNumberSeconds);
  engine::Tween::Scale(number, engine::Vector3::one(), kNumberSeconds)
      .OnComplete([n = engine::Ref<engine::GameObject>(number)] {
        if (engine::GameObject* go = n.get()) infra::SceneObjectPool::ReturnOrDestroy(*go);
      });
}

}  // namespace game
