#pragma once
// IdleGqManager: decides which monsters are on the field. Idle: keeps up to 20 monsters of the
// current stage; stage challenge: waves of ten bosses that must die within 30 s, each won wave
// raising the stage; the tower and the pet forest run on the same field. Per-scene singleton
// (on the field object); main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/vocabulary/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdleGqManager : public engine::Behaviour<IdleGqManager, infra::SingletonBehavior<IdleGqManager>> {
 public:
  // Outcome counters for reports (not saved, not part of the rules).
  struct Stats {
    std::int64_t kills = 0;
    std::int64_t wavesWon = 0;
    std::int64_t wavesLost = 0;
    std::int64_t towersWon = 0;
    std::int64_t towersLost = 0;
    std::int64_t petWon = 0;
    std::int64_t petLost = 0;
    std::int64_t spawned = 0;
  };

  // Templates are template objects (GameObject::CreateTemplate) holding an IdleMonster and an
  // infra::Rotate; spawn points are scene objects.
  std::vector<engine::Ref<engine::GameObject>> m_monsterTemplates;
  std::vector<engine::Ref<engine::GameObject>> m_initPos;  // at least ten
  engine::Ref<engine::GameObject> m_spawPos;
  std::vector<engine::Ref<engine::GameObject>> m_Monsters;
  std::int32_t m_petGqIdx = -1;
  engine::Ref<engine::GameObject> m_errorGm;  // not used by any rule

  // Draws the idle and the challenge template (two independent draws).
  void Awake() override;
  // The state step.
  void Update() override;

  // The stage manager of the loaded scenes, or null; never creates one (cheap once found).
  [[nodiscard]] static IdleGqManager* Find();

  // A random living monster, or null when the field is empty.
  [[nodiscard]] engine::GameObject* GetTarget() const;
  void RemoveMaster(const engine::GameObject& go);
  // The challenge button: starts a wave, or gives up the running one (lost on the next frame).
  void OnClickChallenge();
  void Challenge();
  void ChallengeTaGQ();
  // Pet challenge level `num` (1 to 4); other values are refused (logged, nothing changes).
  void ChallengePetData(std::int32_t num);
  void Init();
  // The stage advance after a won wave (IdleManager::ChangeSuccess: +1 up to 4000, then the milestones).
  static void ChangeSuccess();
  void SaveData(SaveWriter& bf) const;
  // False, with nothing changed, when the data is short.
  [[nodiscard]] bool LoadData(SaveReader& br, bool isnewday);

  [[nodiscard]] std::int32_t LivingCount() const;
  // What the field is doing, the seconds into the running challenge, the tower floor reached
  // (1 to 100) and whether today's tower reward was taken.
  [[nodiscard]] GqState GetState() const { return m_state; }
  [[nodiscard]] float GetChalegeTimer() const { return m_chalegeTimer; }
  [[nodiscard]] std::int32_t GetMaxTalv() const { return m_maxTalv; }
  [[nodiscard]] bool IsGetTowerReward() const { return m_isGet; }
  // Today's tower reward was paid.
  void MarkTowerRewardTaken() { m_isGet = true; }
  [[nodiscard]] const Stats& stats() const { return m_stats; }
  // Counts one kill (IdleMonster calls it when it dies).
  void CountKill() { ++m_stats.kills; }

  // One monster of template `templateIdx` at `where` with the given path start and hit points;
  // `money` < 0 keeps the template's gold. Null (logged) for a missing template.
  engine::GameObject* SpawnMonster(std::int32_t templateIdx, const engine::GameObject* where, std::int32_t startIndex,
                                   float maxHp, std::int32_t money);

 private:
  friend struct IdleGqManagerTestAccess;  // tests set a field state up directly

  void StepIdle(float dt);
  void StepChallenge(float dt);
  void StepSideChallenge(float dt, bool tower);
  void ClearField();
  void PruneDead();
  [[nodiscard]] std::int32_t RandomTemplate() const;
  [[nodiscard]] const engine::GameObject* InitPos(std::size_t i) const;

  float m_timer = 0.0f;
  float m_chalegeTimer = 0.0f;
  GqState m_state = GqState::Idle;
  std::int32_t m_curMonsterId = -1;
  std::int32_t m_nextMonsterId = -1;
  std::int32_t m_maxTalv = 1;
  bool m_isGet = false;
  Stats m_stats;
};

}  // namespace game
