#pragma once

namespace glix {

// The game-port counts between which the game takes a stick to be centred, inclusive: it
// steers right above 45, left below 25, up below 20 and down above 80. Hosts that map a
// modern stick onto the counts read these, so that its centre always falls inside.
struct NeutralBand {
  int low;
  int high;
};
inline constexpr NeutralBand kNeutralX{25, 45};
inline constexpr NeutralBand kNeutralY{20, 80};

}  // namespace glix
