#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// The head met a mushroom: a longer worm, more score, the next mushroom or the open exits.
Phase eatMushroom(Game& game);

}  // namespace glix
