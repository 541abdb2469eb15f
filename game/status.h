#pragma once

#include "game/game.h"

namespace glix {

void drawStatus(Game& game);     // the two status rows
void drawBottomBar(Game& game);  // the colour bar of row 25

}  // namespace glix
