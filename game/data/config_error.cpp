/*
 * Reports content errors to the engine log; one function then throws, the other returns normally.
 */
#include "game/data/config_error.h"

#include "engine/core/debug.h"

namespace game {

void ThrowConfigError(const std::string& text) {
  engine::Debug::LogError(text);
  throw ConfigError(text);
}

void LogContentError(const std::string& text) { engine::Debug::LogError("content error: " + text); }

}  // namespace game
