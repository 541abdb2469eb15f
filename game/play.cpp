#include "game/phases.h"

#include "game/game.h"

// FIXME: the least that lets the flow run; the worm's moves come with their own work.

namespace glix {

Phase moveWorm(Game& game) {
  if (game.observer != nullptr) game.observer->wormMoving();
  return Phase::loseLife;
}

Phase playTick(Game& game) {
  if (game.observer != nullptr) game.observer->tickStarting();
  game.console.readKey();
  game.console.waitCounts(game.state.stepDelay);
  return Phase::moveWorm;
}

Phase eatMushroom(Game&) { return Phase::playTick; }
Phase leaveRoom(Game&) { return Phase::advanceRoom; }

Phase loseLife(Game& game) {
  game.state.lives -= 1;
  game.console.waitCounts(200);
  for (int read = 0; read < 10; ++read) game.console.readKey();
  if (game.state.lives >= 1) {
    game.screen().clearScreen();
    return Phase::enterRoom;
  }
  return Phase::gameOver;
}

}  // namespace glix
