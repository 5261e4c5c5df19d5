#pragma once
// Input as the UI and the battle field receive it, whichever backend produced it. Positions
// are canvas units (origin bottom-left, y up).

#include <cstdint>
#include <string>

#include "engine/ui/geometry.h"

namespace engine::ui {

enum class InputType : std::int32_t {
  PointerDown = 0,
  PointerMove = 1,
  PointerUp = 2,
  Wheel = 3,        // `wheel` > 0 scrolls the content down (the finger moves up)
  TextInput = 4,    // committed text, UTF-8 (typed characters, the IME's result)
  TextEditing = 5,  // the IME's composition in progress, UTF-8 (empty when it ends)
  Key = 6,
};

enum class Key : std::int32_t { None = 0, Backspace, Delete, Enter, Escape, Tab, Left, Right, Home, End };

struct InputEvent {
  InputType type = InputType::PointerMove;
  Vec2 position;
  float wheel = 0.0f;
  std::string text;
  Key key = Key::None;
  int pointer = 0;  // 0 the mouse, 1+ touch fingers
};

}  // namespace engine::ui
