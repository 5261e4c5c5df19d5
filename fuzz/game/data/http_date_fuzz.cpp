// Feeds arbitrary text to the network clock's date reader: it must give a number for every
// input (the unreadable date for what it cannot read), never a crash, NaN or infinity.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/http_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double seconds = game::Gmt2LocalSeconds(text);
  if (!std::isfinite(seconds)) std::abort();
  return 0;
}
