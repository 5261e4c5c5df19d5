#pragma once
// SpawManager (field mode): creates a monster at a fixed point every two seconds and keeps the
// list of living monsters. Per-scene singleton; main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "infra/singleton_behavior.h"

namespace game {

class SpawManager : public engine::Behaviour<SpawManager, infra::SingletonBehavior<SpawManager>> {
 public:
  static constexpr float kSpawnSeconds = 2.0f;
  static constexpr const char* kChangeTag = "change";

  float m_rate = 2.0f;
  std::int32_t m_maxNum = 10;  // not enforced
  std::int32_t m_curNum = 0;
  float m_timer = 0.0f;
  engine::Ref<engine::GameObject> m_createPos;
  std::vector<engine::Ref<engine::GameObject>> m_spawn;   // monster templates
  std::vector<engine::Ref<engine::GameObject>> m_master;  // living monsters

  void Update() override;

  [[nodiscard]] bool IsEnemy() const { return !m_master.empty(); }
  [[nodiscard]] std::int32_t GetMasterNum() const { return static_cast<std::int32_t>(m_master.size()); }
  void AddMaster(engine::GameObject& go);
  void RemoveMaster(const engine::GameObject& go);
  // A random living monster, or null.
  [[nodiscard]] engine::GameObject* GetTarByPlaye() const;
  // Destroys and forgets every living monster tagged "change", walking from the last.
  void RemoveChangeMonster();
  // Always empty.
  [[nodiscard]] std::vector<engine::GameObject*> GetTargetByRange(float dis) const;
};

}  // namespace game
