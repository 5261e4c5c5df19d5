/*
 * Answers questions about one owned rune by looking up its design in IdleFwManager by id on each
 * call, so the rune itself stores only its id, level and place. The getters fall back to neutral
 * values when the id has no design.
 */
#include "game/progression/idle_fw_data.h"

#include "game/vocabulary/number_format.h"
#include "game/progression/idle_fw_manager.h"

namespace game {

const IdleFwConfigData* IdleFwData::Design() const { return IdleFwManager::GetInstance().GetFwConfigById(m_id); }

FwQuality IdleFwData::GetQuality() const {
  const IdleFwConfigData* design = Design();
  return design != nullptr ? design->m_qua : static_cast<FwQuality>(0);
}

insType IdleFwData::GetInsType() const {
  const IdleFwConfigData* design = Design();
  return design != nullptr ? design->m_type : static_cast<insType>(0);
}

float IdleFwData::GetValue() const {
  const IdleFwConfigData* design = Design();
  if (design == nullptr) return 0.0f;
  const std::int64_t v = design->value;
  // The product is formed in 64 bits so that it cannot overflow int32. Base value 5 at level 4
  // gives 5 + 15 * 0.5 = 12.5.
  return static_cast<float>(v) + static_cast<float>(v * (m_lv - 1)) * 0.5f;
}

std::string IdleFwData::GetName() const {
  const IdleFwConfigData* design = Design();
  return (design != nullptr ? design->m_name : std::string{}) + "lv." + std::to_string(m_lv);
}

std::string IdleFwData::GetDes() const {
  const char* prefix = nullptr;
  switch (GetInsType()) {
    case insType::Atk: prefix = "攻击+"; break;
    case insType::Bj: prefix = "暴击率+"; break;
    case insType::BjVal: prefix = "暴击伤害+"; break;
    case insType::FinAtk: prefix = "最终伤害+"; break;
    // Also taken for the attribute 0 of an unknown design, so `prefix` is set whenever the line
    // below runs.
    default: return {};
  }
  return prefix + FormatNumber(GetValue()) + "%";
}

}  // namespace game
