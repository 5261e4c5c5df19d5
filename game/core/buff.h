#pragma once
// One random bonus slot of an arrow: an attribute kind and its amount, rolled with weighted
// chances, with its quality letter and description as rich text. Main thread.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Buff {
 public:
  // Draws a new `type` (1 to 5) and `value` from the random source; the flags stay.
  void Reset();

  // The quality letter as rich text ("<color=#39E21B><b><size=25>B</size></b></color>"), or
  // absent when `type` or `value` is not in the quality table.
  [[nodiscard]] std::optional<std::string> GetZiZhi() const;
  // Quality letter, attribute prefix, value and "%</size>"; empty for a kind with no prefix.
  [[nodiscard]] std::string GetDes() const;
  // Whether `type` and `value` are what a new slot holds or a roll gives (kinds 1 to 5, at most
  // the largest roll or the new slot's 10); the save loader refuses other slots.
  [[nodiscard]] bool IsPossible() const;

  std::int32_t type = 1;  // an insType value
  std::int32_t value = 10;
  bool isUnlock = false;       // saved and loaded; no rule reads it
  bool IsUnLockReset = false;  // true: the slot takes part in rerolls; not saved
};

}  // namespace game
