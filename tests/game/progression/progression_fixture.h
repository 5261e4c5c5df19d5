#pragma once
// Shared set-up of the pet, achievement and offline-reward tests: the battle fixture (fresh
// world, trusted clock, scripted rolls) plus a small skill-book catalogue with known values
// and a random source that records the range of every draw.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "tests/game/core/battle_fixture.h"

namespace game::testing {

// Returns queued values (the lower bound when the queue is empty) and records each range.
class RecordingRandom final : public engine::RandomSource {
 public:
  explicit RecordingRandom(std::initializer_list<int> values = {}) : values_(values) {}
  int NextInt(int min, int max) override {
    ranges.emplace_back(min, max);
    if (values_.empty()) return min;
    const int v = values_.front();
    values_.pop_front();
    return v;
  }
  float NextFloat(float min, float /*max*/) override { return min; }
  std::vector<std::pair<int, int>> ranges;

 private:
  std::deque<int> values_;
};

class ProgressionTest : public BattleTest {
 protected:
  // Book ids 1..5, one per attribute, all ChuJi, plus one kind of each other quality.
  static std::vector<IdlePetSkillData> TestBooks() {
    auto book = [](std::int32_t id, PetSkillQuality q, PetIns ins, std::int32_t value) {
      IdlePetSkillData s;
      s.m_id = id;
      s.m_name = "book" + std::to_string(id);
      s.m_qua = q;
      s.m_ins = ins;
      s.value = value;
      return s;
    };
    return {
        book(1, PetSkillQuality::ChuJi, PetIns::Speed, 20),    book(2, PetSkillQuality::ChuJi, PetIns::PetAtk, 50),
        book(3, PetSkillQuality::ChuJi, PetIns::PetBj, 50),    book(4, PetSkillQuality::ChuJi, PetIns::PetBjValue, 30),
        book(5, PetSkillQuality::ChuJi, PetIns::PetArrow, 40), book(6, PetSkillQuality::ZhongJi, PetIns::PetAtk, 10),
        book(7, PetSkillQuality::GaoJi, PetIns::PetAtk, 20),   book(8, PetSkillQuality::SJ, PetIns::PetAtk, 30)};
  }

  static IdlePetManager& roster() { return IdlePetManager::GetInstance(); }
  static IdleCjManager& cj() { return IdleCjManager::GetInstance(); }

  // A pet with fixed figures, no draws.
  static IdlePetData MakePet(IdlePetQuality q, PetType type, std::int32_t lv = 1, std::int32_t cj = 800,
                             std::int32_t atkZj = 500, std::int32_t bjZj = 200, std::int32_t bjValZj = 200) {
    IdlePetData p;
    p.m_quality = q;
    p.m_type = type;
    p.m_lv = lv;
    p.m_cj = cj;
    p.m_atkZj = atkZj;
    p.m_bjZj = bjZj;
    p.m_bjValZj = bjValZj;
    return p;
  }
};

}  // namespace game::testing
