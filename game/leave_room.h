#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// The worm reached an exit: it vanishes from its tail with a rising tone.
void dissolveWorm(Game& game);
// Dissolves the worm and scrolls the room away; then advanceRoom.
Phase leaveRoom(Game& game);

}  // namespace glix
