#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// A tick of play: the key, the wait, the steering, then the move.
Phase playTick(Game& game);
// The move alone, which also starts a room; then the next tick, or what the head met.
Phase moveWorm(Game& game);

}  // namespace glix
