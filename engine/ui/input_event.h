#pragma once
// Input as the UI and the battle field receive it, whichever backend produced it. Positions
// are canvas units (origin bottom-left, y up).

#include <cstdint>
#include <string>
#include <utility>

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

  static InputEvent Pointer(InputType type, Vec2 at, int pointer = 0) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.pointer = pointer;
    return e;
  }
  static InputEvent Scroll(Vec2 at, float notches) {
    InputEvent e = Pointer(InputType::Wheel, at);
    e.wheel = notches;
    return e;
  }
  static InputEvent Typed(std::string text, InputType type = InputType::TextInput) {
    InputEvent e;
    e.type = type;
    e.text = std::move(text);
    return e;
  }
  static InputEvent KeyPress(Key key) {
    InputEvent e;
    e.type = InputType::Key;
    e.key = key;
    return e;
  }
};

}  // namespace engine::ui
