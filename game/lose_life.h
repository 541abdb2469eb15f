#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// The head met a wall or the body: one life less, then the room again or the game's end.
Phase loseLife(Game& game);

}  // namespace glix
