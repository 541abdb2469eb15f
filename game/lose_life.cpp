#include "game/lose_life.h"

#include "game/pace.h"
#include "game/screen_lines.h"

namespace glix {

namespace {

constexpr int kMessageColour = 5;
constexpr float kPauseCounts = 200;
// Keys typed in the moment of the crash should not steer the restarted worm.
constexpr int kKeysFlushed = 10;

}  // namespace

Phase loseLife(Game& game) {
  GameState& state = game.state;
  TextScreen& screen = game.screen();
  screen.setColor(kMessageColour);
  state.stepDelay = fasterStepDelay(state);
  screen.locate({12, 18});
  screen.printText("OOPS !");
  screen.newLine();
  state.lives -= 1;
  screen.locate({14, 14});
  screen.printNumber(state.lives);
  screen.printText(" LIFE LEFT !");
  screen.newLine();
  queueSweep(game.console, 250, 50, -5, 1);
  game.console.waitCounts(kPauseCounts);
  for (int read = 0; read < kKeysFlushed; ++read) game.console.readKey();
  if (state.lives >= 1) {
    screen.clearScreen();
    return Phase::enterRoom;
  }
  // gameOver clears the screen itself.
  return Phase::gameOver;
}

}  // namespace glix
