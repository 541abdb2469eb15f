#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// The screens around a game's end. The finale hands over; the others return to their caller.
Phase finale(Game& game);             // the way home after room 11; then gameOver
void awardBonusLife(Game& game);      // on entering rooms 3, 6 and 9
void showNewHighScore(Game& game);    // when the best score is beaten
void showGameOverScreen(Game& game);  // scores, rank line, prompt and tones

}  // namespace glix
