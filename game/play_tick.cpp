#include "game/play_tick.h"

#include "console/machine/conversions.h"
#include "game/cells.h"
#include "game/status.h"
#include "game/steering.h"

namespace glix {

namespace {

constexpr float kStepToneHz = 500;
constexpr float kStepToneClockTicks = 0.5f;

void drawHead(TextScreen& screen, float address) {
  screen.pokeByte(address + 1, attribute::head);
  screen.pokeByte(address, glyph::head);
}

void clearTail(Game& game) {
  GameState& state = game.state;
  const float address = cellAddress(tailCell(state));
  state.bodyColumns.erase(0, 1);
  game.screen().pokeByte(address, glyph::empty);
  game.screen().pokeByte(address + 1, attribute::clearedTail);
  state.bodyRows.erase(0, 1);
}

}  // namespace

Phase playTick(Game& game) {
  GameState& state = game.state;
  if (game.observer != nullptr) game.observer->tickStarting();
  // One key a tick, and only its last byte: an arrow key reads as 0 and its scan code.
  const std::uint8_t keyCharacter = game.console.readKey().last();
  game.console.waitCounts(state.stepDelay);
  // Under joystick control the key has been taken from the buffer all the same.
  if (state.controlMode == controlBy::joystick) {
    steerByJoystick(game);
  } else {
    steerByKey(state, keyCharacter);
  }
  const float oldHead = cellAddress(headCell(state));
  state.lastHeading = state.heading;
  game.screen().pokeByte(oldHead, glyph::body);
  game.screen().pokeByte(oldHead + 1, roundToInteger(state.bodyColor));
  // The move itself is the same second half that starts a room.
  return Phase::moveWorm;
}

Phase moveWorm(Game& game) {
  GameState& state = game.state;
  if (game.observer != nullptr) game.observer->wormMoving();
  state.headX += state.stepX;
  state.headY += state.stepY;
  const auto lengthBefore = static_cast<float>(state.bodyColumns.size());
  state.bodyColumns.push_back(static_cast<char>(roundToInteger(state.headX)));
  state.bodyRows.push_back(static_cast<char>(roundToInteger(state.headY)));
  const float head = cellAddress(headCell(state));
  TextScreen& screen = game.screen();
  const int found = screen.peekByte(head);
  if (found == glyph::empty) {
    game.console.playTone(kStepToneHz, kStepToneClockTicks);
    drawHead(screen, head);
    // Once the worm has its full length, every step into an empty cell gives up its tail.
    if (state.targetLength <= lengthBefore) clearTail(game);
    return Phase::playTick;
  }
  drawHead(screen, head);
  drawStatus(game);
  if (static_cast<float>(found) == state.mushroomGlyph) return Phase::eatMushroom;
  if (found == glyph::block) return Phase::leaveRoom;
  // A wall of any colour, or the worm's own body.
  return Phase::loseLife;
}

}  // namespace glix
