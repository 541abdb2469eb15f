#pragma once

#include <cstdint>

namespace glix {

// The counts between which the game's steering sees a stick as centred: it turns right
// above 45, left below 25, up below 20 and down above 80.
struct NeutralBand {
  int low;
  int high;
};
inline constexpr NeutralBand kNeutralX{25, 45};
inline constexpr NeutralBand kNeutralY{20, 80};

// An SDL axis position (-32768 full left or up, 32767 full right or down) as a game-port
// count 0 to 255. The centre lands in the middle of the band, the band's edges at 40 % of
// the travel either way, and a full push at 0 or 255. So a push of the same strength turns
// the worm in every direction, and a stick that rests a little off centre steers nothing.
int stickCount(std::int16_t axis, NeutralBand band);

}  // namespace glix
