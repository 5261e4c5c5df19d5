/*
 * Rolls a bonus slot from a weighted table, checks whether a slot's values are plausible and
 * renders it as rich text. Reset and IsPossible share the roll table, while GetZiZhi looks the
 * value up in a separate letter table and GetDes puts that letter before its text. A value added
 * to one table therefore needs its match in the other.
 */
#include "game/core/buff.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/vocabulary/idle_types.h"

namespace game {
namespace {

struct Quality {
  const char* letter;
  const char* colour;
};

constexpr Quality kQualities[4] = {{"C", "#FFFFFF"}, {"B", "#39E21B"}, {"A", "#CB3D9B"}, {"S", "#D20000"}};

// Values of the letters C, B, A, S per kind 1 to 5, and whether the letter is bold.
struct QualityRow {
  std::int32_t values[4];
  bool bold;
};
constexpr QualityRow kQualityRows[5] = {
    {{2, 4, 6, 8}, false},  // Atk
    {{1, 2, 3, 5}, false},  // Bj
    {{2, 4, 6, 10}, true},  // BjVal
    {{2, 4, 6, 8}, true},   // Money
    {{2, 4, 6, 8}, true},   // FinAtk
};

// Roll table: the value for a draw b of 1..99, per band, per kind.
constexpr int kBandUpper[7] = {39, 59, 74, 84, 89, 94, 99};
// Repeated values add up their bands' chances. The bands are 39, 20, 15, 10, 5, 5 and 5 draws
// wide, so Bj gives 5 on 10 draws of 99, but Atk gives 8 on only 5.
constexpr std::int32_t kRollValues[5][7] = {
    {2, 2, 4, 4, 6, 6, 8},    // Atk
    {1, 2, 2, 3, 3, 5, 5},    // Bj
    {2, 4, 4, 6, 6, 10, 10},  // BjVal
    {2, 4, 4, 6, 6, 8, 8},    // Money
    {2, 4, 4, 6, 6, 8, 8},    // FinAtk
};

}  // namespace

void Buff::Reset() {
  type = engine::Random::Range(1, 6);
  // The upper bound is excluded, so b is 1 to 99. With b = 60 the loop passes 39 and 59 and stops
  // at band 2, which for type 3 gives the value 4.
  const int b = engine::Random::Range(1, 100);
  int band = 0;
  while (band < 6 && b > kBandUpper[band]) ++band;
  value = kRollValues[type - 1][band];
}

bool Buff::IsPossible() const {
  if (type < 1 || type > 5 || value < 0) return false;
  // The limit starts from a new slot's value, 10, because the largest Atk roll is 8 and an
  // unrolled slot must still pass. Only the upper limit is compared, so values between the rolls
  // pass too.
  std::int32_t top = Buff{}.value;
  for (std::int32_t v : kRollValues[type - 1]) top = std::max(top, v);
  return value <= top;
}

std::optional<std::string> Buff::GetZiZhi() const {
  if (type < 1 || type > 5) return std::nullopt;
  const QualityRow& row = kQualityRows[type - 1];
  for (int i = 0; i < 4; ++i) {
    // The match is exact and its index also picks the letter: type 3 with value 6 gives i = 2, a
    // bold A. A new slot (type 1, value 10) matches nothing and has no letter.
    if (row.values[i] != value) continue;
    std::string text = "<color=";
    text += kQualities[i].colour;
    text += row.bold ? "><b><size=25>" : "><size=25>";
    text += kQualities[i].letter;
    text += row.bold ? "</size></b></color>" : "</size></color>";
    return text;
  }
  return std::nullopt;
}

std::string Buff::GetDes() const {
  const char* prefix = nullptr;
  switch (static_cast<insType>(type)) {
    case insType::Atk: prefix = "<size=20>  攻击力+"; break;
    case insType::Bj: prefix = "<size=20>  暴击率+"; break;
    case insType::BjVal: prefix = "<size=20>  暴击伤害+"; break;
    case insType::Money: prefix = "<size=20>  金币加成:"; break;
    case insType::FinAtk: prefix = "<size=20>  最终伤害+"; break;
    default: return {};
  }
  // Without a letter the text simply starts at the prefix, so a new slot still shows its attribute
  // and 10%.
  std::string text = GetZiZhi().value_or(std::string{});
  text += prefix;
  text += std::to_string(value);
  text += "%</size>";
  return text;
}

}  // namespace game
