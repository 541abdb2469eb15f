#pragma once

#include <cstdint>

#include "game/game.h"

namespace glix {

// The steering of a tick. A request for the way opposite to `lastHeading` is refused and
// keeps the worm going the way of `lastHeading`.
// `keyCharacter` is the last byte of the key read by the tick, 0 when none was waiting:
// 77 right, 75 left, 72 up, 80 down; every other code leaves the worm as it goes.
void steerByKey(GameState& state, std::uint8_t keyCharacter);
// Two samples of stick 0 a tick; of the four tests the last one that passes wins.
void steerByJoystick(Game& game);

}  // namespace glix
