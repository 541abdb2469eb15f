#pragma once

#include "game/game.h"

namespace glix {

// The outer walls of the playfield: rows 2 and 23, columns 0 and 39 (cells counted from 0).
void drawFrame(Game& game);
// Turns the middle cell of each outer wall into an open exit: top, bottom, left, right.
void openExits(Game& game);
// Puts the room's first mushroom on a random empty cell.
void placeFirstMushroom(Game& game);

}  // namespace glix
