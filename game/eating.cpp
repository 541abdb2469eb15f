#include "game/eating.h"

#include "console/machine/conversions.h"
#include "game/cells.h"
#include "game/room_frame.h"
#include "game/screen_lines.h"
#include "game/status.h"

namespace glix {

namespace {

constexpr float kLongestWorm = 240;
constexpr float kToneClockTicks = 0.5f;

// A random empty cell in columns 2 to 37, rows 3 to 20, in whole coordinates.
CellPlace findMushroomPlace(Game& game) {
  for (;;) {
    // A braced list is evaluated in order: the column's random number is drawn first.
    const CellPlace place{intOf(36 * game.console.random(1) + 2),
                          intOf(18 * game.console.random(1) + 3)};
    if (game.screen().peekByte(cellAddress(place)) == glyph::empty) return place;
  }
}

}  // namespace

Phase eatMushroom(Game& game) {
  GameState& state = game.state;
  // The game's own rules for growth and score, fixed by its design rather than derived:
  // each mushroom lengthens the worm by 15 + 3 x room cells (240 at most) and is worth
  // 100 + 7 x room points, so later rooms pay more and fill up faster.
  state.targetLength += 15 + 3 * state.room;
  if (state.targetLength > kLongestWorm) state.targetLength = kLongestWorm;
  // The place is found even for the last mushroom of a room, which then leaves it unused.
  const CellPlace next = findMushroomPlace(game);
  state.score += 100 + 7 * state.room;
  queueSweep(game.console, 1900, 1950, 10, kToneClockTicks);
  state.mushroomsLeft -= 1;
  drawStatus(game);
  if (state.mushroomsLeft <= 0) {
    openExits(game);
    queueSweep(game.console, 900, 990, 10, kToneClockTicks);
  } else {
    const float address = cellAddress(next);
    game.screen().pokeByte(address, roundToInteger(state.mushroomGlyph));
    game.screen().pokeByte(address + 1, attribute::mushroom);
  }
  return Phase::playTick;
}

}  // namespace glix
