/*
 * Copies the renderer's current output into a memory surface, encodes that as a PNG and frees the
 * surface whether or not the write worked.
 */
#include "engine/backend/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::sdl {

SDL_Surface* ReadPixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  // The null rectangle reads the whole target. The format must match the one the surface was
  // created with, and the pitch is passed because rows may be padded.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SaveScreenshotPng(SDL_Renderer* renderer, const std::string& path, std::string* error) {
  SDL_Surface* surface = ReadPixels(renderer);
  if (surface == nullptr) {
    if (error) *error = std::string("Cannot read the frame's pixels: ") + SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    if (error) *error = "Cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine::sdl
