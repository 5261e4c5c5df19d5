/*
 * Runs the battlefield as a state machine: Update drops dead monsters, then steps the idle field,
 * the stage wave, the tower or the pet challenge. The starting methods set the state, zero the
 * challenge timer, clear the field and spawn the opponents; the steps then read an empty
 * m_Monsters as a win and an overrun timer as a loss. All modes share that list and that timer, so
 * only one can run at a time. A won stage wave leads straight into the next, while the other
 * endings return to Idle.
 */
#include "game/core/idle_gq_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/battle_pet_link.h"
#include "engine/core/random.h"
#include "game/core/gq_rules.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_condition_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_monster.h"
#include "game/core/idle_res_manager.h"
#include "game/data/level_config.h"
#include "game/data/save_io.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "infra/rotate.h"

namespace game {

namespace {
constexpr const char* kLostText = "挑战失败！";
constexpr const char* kWonText = "挑战成功！";
constexpr const char* kNoPetKeyText = "宠物之匙不足！";
}  // namespace

IdleGqManager* IdleGqManager::Find() {
  if (IdleGqManager* known = Existing()) return known;
  // GetInstance is reached only once a scene object has been found, which is how Find avoids
  // creating a manager.
  return engine::Object::FindObjectOfType<IdleGqManager>() != nullptr ? &GetInstance() : nullptr;
}

void IdleGqManager::Awake() {
  m_curMonsterId = RandomTemplate();
  m_nextMonsterId = RandomTemplate();
}

std::int32_t IdleGqManager::RandomTemplate() const {
  return engine::Random::Range(0, static_cast<int>(m_monsterTemplates.size()));
}

const engine::GameObject* IdleGqManager::InitPos(std::size_t i) const {
  return i < m_initPos.size() ? m_initPos[i].get() : nullptr;
}

std::int32_t IdleGqManager::LivingCount() const { return static_cast<std::int32_t>(m_Monsters.size()); }

void IdleGqManager::PruneDead() {
  std::erase_if(m_Monsters, [](const engine::Ref<engine::GameObject>& m) { return !m.alive(); });
}

void IdleGqManager::Update() {
  // Must come before the state step: a win is an empty list, and a reference to a destroyed
  // monster would hold the wave open.
  PruneDead();
  const float dt = engine::Time::deltaTime();
  switch (m_state) {
    case GqState::Idle: StepIdle(dt); break;
    case GqState::Challge: StepChallenge(dt); break;
    case GqState::QianTA: StepSideChallenge(dt, true); break;
    case GqState::PetGq: StepSideChallenge(dt, false); break;
    default: break;
  }
}

void IdleGqManager::StepIdle(float dt) {
  m_timer += dt;
  if (!(m_timer > GqRules::kRefillSeconds)) return;
  const std::int32_t stage = IdleManager::GetInstance().GetGqId();
  // Only the gap is filled: with 17 living, k is 3. A full field gives 0 or less and skips the
  // table lookup.
  const int k = GqRules::kIdleFieldSize - LivingCount();
  const LevelConfig* row = k > 0 ? LevelConfig::ConfigMap().FindOrLog(stage) : nullptr;
  if (row != nullptr) {
    const float hp = static_cast<float>(row->hp);
    const std::int32_t money = GqRules::MonsterMoney(stage);
    for (int i = 0; i < k; ++i)
      SpawnMonster(m_curMonsterId, m_spawPos.get(), engine::Random::Range(0, GqRules::kIdleFieldSize), hp, money);
  }
  // Also reset when nothing was spawned, so the next try waits the full interval.
  m_timer = 0.0f;
}

void IdleGqManager::StepChallenge(float dt) {
  m_chalegeTimer += dt;
  // Tested before the time limit, so a wave cleared in the very frame the time runs out still
  // counts as won.
  if (m_Monsters.empty()) {
    ++m_stats.wavesWon;
    // The order matters: the stage rises before Challenge reads it, and the beaten template
    // becomes the idle one before Challenge draws a new m_nextMonsterId.
    ChangeSuccess();
    m_curMonsterId = m_nextMonsterId;
    Challenge();
    return;
  }
  if (m_chalegeTimer > GqRules::kChallengeSeconds) {
    ++m_stats.wavesLost;
    IdleManager::GetInstance().ShowMsg(kLostText, IdleColor::Red());
    // The surviving bosses stay and count towards the idle field, so with 4 left the refill adds
    // 16.
    m_state = GqState::Idle;
  }
}

void IdleGqManager::StepSideChallenge(float dt, bool tower) {
  m_chalegeTimer += dt;
  if (m_Monsters.empty()) {
    if (tower) {
      ++m_stats.towersWon;
      m_maxTalv = GqRules::NextTowerFloor(m_maxTalv);
      IdleManager::GetInstance().ShowMsg(kWonText, IdleColor::Red());
      m_state = GqState::Idle;
    } else {
      ++m_stats.petWon;
      IdleManager::GetInstance().ShowMsg(kWonText, IdleColor::Red());
      m_state = GqState::Idle;
      const BattlePetLink& pets = BattlePetLink::Get();
      // m_petGqIdx still holds the level that ChallengePetData stored when the fight began.
      pets.AddSkill(m_petGqIdx);
      pets.CreatePet();
      infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet);
    }
    return;
  }
  if (m_chalegeTimer > GqRules::kChallengeSeconds) {
    ++(tower ? m_stats.towersLost : m_stats.petLost);
    IdleManager::GetInstance().ShowMsg(kLostText, IdleColor::Red());
    m_state = GqState::Idle;
    ClearField();
  }
}

engine::GameObject* IdleGqManager::GetTarget() const {
  // Counts first because the list may still hold references to monsters destroyed since the last
  // prune; these must not take a share of the draw.
  const auto living = std::count_if(m_Monsters.begin(), m_Monsters.end(),
                                    [](const engine::Ref<engine::GameObject>& m) { return m.get() != nullptr; });
  if (living == 0) return nullptr;
  int pick = engine::Random::Range(0, static_cast<int>(living));
  for (const auto& m : m_Monsters) {
    engine::GameObject* go = m.get();
    // pick drops only on living monsters, since && skips the decrement for null ones. With pick 1
    // the first living monster is passed over and the second returned.
    if (go != nullptr && pick-- == 0) return go;
  }
  return nullptr;
}

void IdleGqManager::RemoveMaster(const engine::GameObject& go) {
  const auto it = std::find_if(m_Monsters.begin(), m_Monsters.end(),
                               [&](const engine::Ref<engine::GameObject>& m) { return m.get() == &go; });
  if (it != m_Monsters.end()) m_Monsters.erase(it);
}

void IdleGqManager::ClearField() {
  for (const auto& m : m_Monsters)
    if (engine::GameObject* go = m.get()) engine::Object::Destroy(go);
  m_Monsters.clear();
}

engine::GameObject* IdleGqManager::SpawnMonster(std::int32_t templateIdx, const engine::GameObject* where,
                                                std::int32_t startIndex, float maxHp, std::int32_t money) {
  // The range check also catches -1, the value both template ids have before Awake.
  const engine::GameObject* tpl = templateIdx >= 0 && static_cast<std::size_t>(templateIdx) < m_monsterTemplates.size()
                                      ? m_monsterTemplates[static_cast<std::size_t>(templateIdx)].get()
                                      : nullptr;
  if (tpl == nullptr) {
    engine::Debug::LogError("IdleGqManager: no monster template " + std::to_string(templateIdx));
    return nullptr;
  }
  engine::GameObject& go = engine::GameObject::Instantiate(*tpl);
  if (IdleMonster* monster = go.GetComponent<IdleMonster>()) {
    monster->m_maxHP = maxHp;
    if (money >= 0) monster->m_money = money;
  }
  if (where != nullptr) go.transform().SetPosition(where->transform().position());
  if (infra::Rotate* path = go.GetComponent<infra::Rotate>()) path->startIndex = startIndex;
  m_Monsters.emplace_back(go);
  ++m_stats.spawned;
  return &go;
}

void IdleGqManager::OnClickChallenge() {
  if (m_state != GqState::Challge) Challenge();
  else m_chalegeTimer = GqRules::kChallengeSeconds;
}

void IdleGqManager::Challenge() {
  const std::int32_t stage = IdleManager::GetInstance().GetGqId();
  const LevelConfig* row = LevelConfig::ConfigMap().FindOrLog(stage);
  if (row == nullptr) {  // no wave for a stage the table lacks: back to the idle field
    m_state = GqState::Idle;
    return;
  }
  m_nextMonsterId = RandomTemplate();
  m_chalegeTimer = 0.0f;
  m_state = GqState::Challge;
  ClearField();
  const float hp = static_cast<float>(row->bosshp) * GqRules::ChallengeHpFactor(stage);
  const std::int32_t money = GqRules::MonsterMoney(stage);
  // The path starts are spaced by two: 0, 2, 4 and so on.
  for (int i = 0; i < GqRules::kWaveSize; ++i)
    SpawnMonster(m_nextMonsterId, InitPos(static_cast<std::size_t>(i)), 2 * i, hp, money);
}

void IdleGqManager::ChallengeTaGQ() {
  // Floor 7 uses the row of stage 70. The lookup comes before any change, so a missing row leaves
  // the field as it was.
  const LevelConfig* row = LevelConfig::ConfigMap().FindOrLog(10 * m_maxTalv);
  if (row == nullptr) return;  // no tower floor without its stage row
  m_chalegeTimer = 0.0f;
  m_state = GqState::QianTA;
  ClearField();
  // Multiplied in 64 bits because 20 times a large value leaves the int32 range: 200,000,000 would
  // become 4,000,000,000.
  const float hp = static_cast<float>(20 * static_cast<std::int64_t>(row->bosshp));
  const std::int32_t money = GqRules::MonsterMoney(m_maxTalv);
  for (int i = 0; i < GqRules::kTowerSize; ++i)
    SpawnMonster(m_nextMonsterId, InitPos(static_cast<std::size_t>(i)), 3 * i, hp, money);
}

void IdleGqManager::ChallengePetData(std::int32_t num) {
  if (num < 1 || num > 4) {
    engine::Debug::LogError("IdleGqManager: no pet challenge level " + std::to_string(num));
    return;
  }
  IdleManager& manager = IdleManager::GetInstance();
  if (manager.GetGqId() < GqRules::PetChallengeStage(num)) {
    manager.ShowMsg(std::string(GqRules::PetChallengeLockedText(num)), IdleColor::Red());
    return;
  }
  IdleResManager& wallet = IdleResManager::GetInstance();
  // The level is also the price, so level 3 needs three Key1. All refusals come before the
  // spending below, and a refused challenge costs nothing.
  if (!wallet.HasEncough(IdleResType::Key1, num)) {
    manager.ShowMsg(kNoPetKeyText, IdleColor::Red());
    return;
  }
  wallet.SpendCostItem(IdleResType::Key1, num);
  m_chalegeTimer = 0.0f;
  m_state = GqState::PetGq;
  ClearField();
  m_petGqIdx = num;
  SpawnMonster(m_nextMonsterId, InitPos(0), 0, GqRules::PetChallengeBossHp(num), -1);
}

void IdleGqManager::ChangeSuccess() { IdleManager::GetInstance().ChangeSuccess(); }

void IdleGqManager::Init() {
  m_isGet = false;
  m_maxTalv = 1;
}

void IdleGqManager::SaveData(SaveWriter& bf) const {
  // Floor first, then flag: LoadData reads them in this same order.
  bf.WriteInt32(m_maxTalv);
  bf.WriteBool(m_isGet);
}

bool IdleGqManager::LoadData(SaveReader& br, bool isnewday) {
  std::int32_t floor = 0;
  bool got = false;
  // Reads into locals, so a failure on the second value does not leave a half-loaded floor behind.
  if (!br.ReadInt32(floor) || !br.ReadBool(got)) return false;
  // A floor outside 1..100 has no stage rows behind it: keep it in range.
  m_maxTalv = std::clamp(floor, 1, GqRules::kMaxTowerFloor);
  // A new day makes the tower reward available again, whatever was saved.
  m_isGet = isnewday ? false : got;
  return true;
}

}  // namespace game
