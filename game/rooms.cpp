#include "game/phases.h"

#include "game/game.h"

// FIXME: the least that lets a room start; the frame and the layouts come with their own work.

namespace glix {

Phase drawRoomLayout(Game&) { return Phase::beginRoom; }

Phase beginRoom(Game& game) {
  GameState& state = game.state;
  state.bodyColumns.clear();
  state.bodyRows.clear();
  state.headX = 19;
  state.headY = state.room == 3 ? 18 : 19;
  state.stepX = 0;
  state.stepY = -1;
  state.heading = direction::up;
  if (state.mushroomsLeft < 0) state.mushroomsLeft = 0;
  if (state.mushroomsLeft > 5) state.mushroomsLeft = 5;
  return Phase::moveWorm;
}

}  // namespace glix
