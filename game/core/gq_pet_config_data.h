#pragma once
// An authored description of a pet challenge. The pet challenge itself uses fixed numbers and
// never consults it. Plain data; main thread.

#include <cstdint>
#include <string>

namespace game {

struct GqPetConfigData {
  std::string m_name;
  std::int32_t m_lev = 0;
  std::int32_t m_bossHp = 0;
  std::int32_t m_bossNum = 0;
  std::int32_t m_dayChallengeNum = 0;
  std::string m_des;
  std::int32_t bossId = 0;
  std::int32_t m_curNum = 0;

  [[nodiscard]] std::int32_t GetCurChallengeNum() const { return m_curNum; }
  void AddNum() { ++m_curNum; }
  void ResetCurNum() { m_curNum = 0; }
};

}  // namespace game
