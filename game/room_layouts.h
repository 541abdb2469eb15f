#pragma once

#include "game/game.h"

namespace glix {

// Draws the inner walls of `room` (2 to 11; rooms 4 and 9 share one layout). Any other
// room has none.
void drawLayoutOfRoom(Game& game, int room);

}  // namespace glix
