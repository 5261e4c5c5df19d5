#pragma once
// An RGBA colour on the 0-to-1 scale as the game's rules hand it to texts and toasts; values
// above 1 are kept as given (the drawing saturates them).

namespace game {

struct IdleColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr IdleColor White() { return {1, 1, 1, 1}; }
  static constexpr IdleColor Red() { return {1, 0, 0, 1}; }
  static constexpr IdleColor Green() { return {0, 1, 0, 1}; }
  static constexpr IdleColor Blue() { return {0, 0, 1, 1}; }
  friend bool operator==(const IdleColor&, const IdleColor&) = default;
};

}  // namespace game
