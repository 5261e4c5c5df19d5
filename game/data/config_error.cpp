#include "game/data/config_error.h"

#include "engine/core/debug.h"

namespace game {

void ThrowConfigError(const std::string& text) {
  engine::Debug::LogError(text);
  throw ConfigError(text);
}

}  // namespace game
