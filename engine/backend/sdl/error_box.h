#pragma once
// A message box for an error that ends the program before its window opens (broken content).
// Main thread.

#include <string>

namespace engine::sdl {

// Shows `text` in a modal box titled `title` and waits for the player to close it. False when
// no box can be shown (no display): the caller has the text in its log and standard error.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace engine::sdl
