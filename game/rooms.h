#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// Every room has five mushrooms to eat before its exits open.
inline constexpr float kMushroomsPerRoom = 5;

// The start of a room, after its status rows.
Phase drawRoomLayout(Game& game);  // the inner walls of rooms 2 to 11; then beginRoom
Phase beginRoom(Game& game);       // the frame, exits or first mushroom, the bar; then moveWorm

}  // namespace glix
