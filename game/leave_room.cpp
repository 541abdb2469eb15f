#include "game/leave_room.h"

#include <string>

#include "console/machine/conversions.h"
#include "game/cells.h"
#include "game/pace.h"
#include "game/rooms.h"
#include "game/status.h"

namespace glix {

namespace {

// From the top row, 24 moves down end on row 24, the last row that scrolls.
const std::string kDownToLastScrollingRow(24, '\x1f');

}  // namespace

void dissolveWorm(Game& game) {
  GameState& state = game.state;
  TextScreen& screen = game.screen();
  state.stepDelay = fasterStepDelay(state);
  drawStatus(game);
  state.mushroomsLeft = kMushroomsPerRoom;
  const std::size_t cells = state.bodyColumns.size();
  const float head = cellAddress(headCell(state));
  screen.pokeByte(head + 1, roundToInteger(state.bodyColor));
  screen.pokeByte(head, glyph::body);
  // From the tail to the head on the exit cell, one rising tone a cell.
  for (std::size_t i = 1; i <= cells; ++i) {
    game.console.playTone(3 * static_cast<float>(i) + 220, 1);
    const float address = cellAddress(tailCell(state));
    state.bodyColumns.erase(0, 1);
    state.bodyRows.erase(0, 1);
    screen.pokeByte(address, glyph::empty);
    screen.pokeByte(address + 1, attribute::dissolved);
  }
}

Phase leaveRoom(Game& game) {
  dissolveWorm(game);
  TextScreen& screen = game.screen();
  screen.locate({24, 1});
  screen.printText(kCursorHome);
  screen.printText(kDownToLastScrollingRow);
  // Every line end on row 24 scrolls rows 1 to 24 up by one; row 25 and its bar stay.
  screen.newLine();
  for (float i = 1; i <= 24; ++i) {
    screen.newLine();
    game.console.playTone(99 + i, 0.5f);
  }
  return Phase::advanceRoom;
}

}  // namespace glix
