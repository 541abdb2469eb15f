#pragma once

#include "game/game.h"

namespace glix {

void fillRankNames(Game& game);  // once, at program start
void drawRank(Game& game);       // the rank line for the room reached

}  // namespace glix
