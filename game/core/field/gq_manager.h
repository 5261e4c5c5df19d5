#pragma once
// GQManager (field mode): once started on a wave kind, creates one monster of it per second
// and hands it to SpawManager. Per-scene singleton; main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "infra/singleton_behavior.h"

namespace game {

struct GqConfig {
  std::string m_name;
  engine::Ref<engine::GameObject> m_gm;  // monster template
  std::int32_t m_num = 0;                // not read
};

class GQManager : public engine::Behaviour<GQManager, infra::SingletonBehavior<GQManager>> {
 public:
  static constexpr float kSpawnSeconds = 1.0f;

  std::vector<GqConfig> m_templates;
  std::int32_t m_curIdx = -1;                               // -1: stopped
  std::vector<engine::Ref<engine::GameObject>> m_Monsters;  // not used
  float m_timer = 0.0f;

  void Update() override;
  // Switches to wave kind `idx` and clears the monsters tagged "change".
  void ChangeIdx(std::int32_t idx);
};

// An empty marker component.
class GQConstant : public engine::Behaviour<GQConstant> {};

}  // namespace game
