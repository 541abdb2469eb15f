#pragma once

#include <string>
#include <string_view>

namespace glix::board_testing {

// Recordings as the game writes them, made on the virtual clock by players of the tools:
//   whole   the path-finding player, easy by the keyboard, through eleven rooms home; Q
//   lost    easy by the keyboard, never steering: five lives lost on the walls; Q
//   twice   as "lost" but its skill chosen later (so its mushrooms come elsewhere), then
//           Space and a second game as "lost" but difficult; Q
//   cut     the whole game, ended by a signal on entering room 2
//   slow    "lost" with a wait count of 2000 us
// Empty for an unknown kind.
std::string boardRecording(std::string_view kind);

}  // namespace glix::board_testing
