/*
 * Reads a volume of 0 to 100 from one to three plain digits, so "007" gives 7 and "+5" nothing.
 */
#include "platform/sdl/sound_options.h"

namespace glix {

std::optional<int> parseVolume(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + (digit - '0');
  }
  if (value > 100) return std::nullopt;
  return value;
}

}  // namespace glix
