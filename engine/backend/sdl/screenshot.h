#pragma once
// Writes what a renderer has drawn so far as a PNG file (SDL2_image). Main thread; call it
// before presenting the frame.

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

// False with `error` filled when the pixels cannot be read or the file cannot be written.
bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* error);

// The renderer's current output as a new 32-bit surface (caller frees it); null on failure.
SDL_Surface* ReadPixels(SDL_Renderer* renderer);

}  // namespace engine::sdl
