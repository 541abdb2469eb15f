#include "game/screens.h"

#include "game/phases.h"

// FIXME: the least that lets a game run; the title, the choices and the end screens come
// with their own work.

namespace glix {

void fillRankNames(Game&) {}

void showTitle(Game& game) {
  game.screen().clearScreen();
  for (;;) {
    const KeyString key = game.console.readKey();
    if (key.is('1')) {
      game.state.minStepDelay = 30;
      return;
    }
    if (key.is('2')) {
      game.state.minStepDelay = 20;
      return;
    }
    game.console.random(1);
  }
}

void chooseControls(Game& game) {
  for (;;) {
    const KeyString key = game.console.readKey();
    if (key.is('J')) {
      game.state.controlMode = 1;
      return;
    }
    if (key.is('K')) {
      game.state.controlMode = 2;
      return;
    }
  }
}

void awardBonusLife(Game& game) {
  game.state.nextBonusRoom += 3;
  game.state.lives += 1;
}

void showNewHighScore(Game&) {}
void showGameOverScreen(Game&) {}

Phase finale(Game&) { return Phase::gameOver; }

}  // namespace glix
