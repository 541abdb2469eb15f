#pragma once

#include <cstdint>

#include "console/machine/stick_bands.h"

namespace glix {

// An SDL axis position (-32768 full left or up, 32767 full right or down) as a game-port
// count 0 to 255. The centre lands in the middle of the band, the band's edges at 40 % of
// the travel either way, and a full push at 0 or 255. So a push of the same strength turns
// the worm in every direction, and a stick that rests a little off centre steers nothing.
int stickCount(std::int16_t axis, NeutralBand band);

}  // namespace glix
