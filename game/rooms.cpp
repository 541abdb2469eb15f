#include "game/rooms.h"

#include "console/machine/conversions.h"
#include "game/room_frame.h"
#include "game/room_layouts.h"
#include "game/status.h"

namespace glix {

Phase drawRoomLayout(Game& game) {
  drawLayoutOfRoom(game, roundToInteger(game.state.room));
  return Phase::beginRoom;
}

Phase beginRoom(Game& game) {
  GameState& state = game.state;
  state.bodyColumns.clear();
  state.bodyRows.clear();
  state.headX = 19;
  // Room 3's lower bar covers (19, 19), so its worm starts a row higher.
  state.headY = state.room == 3 ? 18 : 19;
  state.stepX = 0;
  state.stepY = -1;
  if (state.mushroomsLeft < 0) state.mushroomsLeft = 0;
  state.heading = direction::up;
  if (state.mushroomsLeft > kMushroomsPerRoom) state.mushroomsLeft = kMushroomsPerRoom;
  drawFrame(game);
  // A room restarted after its last mushroom was eaten has its exits open at once.
  if (state.mushroomsLeft <= 0) {
    openExits(game);
  } else {
    placeFirstMushroom(game);
  }
  drawBottomBar(game);
  // The first move of a room: no key, no wait, no steering, and the start cell is neither
  // drawn nor recorded.
  return Phase::moveWorm;
}

}  // namespace glix
