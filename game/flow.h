#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// How a program run ended.
struct ProgramOutcome {
  bool failed = false;  // a run-time error of the console ended it
  int errorCode = 0;
  int errorLocation = 0;
};

// Runs one operation of the game and returns the one it hands over to.
Phase runPhase(Game& game, Phase phase);

// The program from start-up to its end: the one loop that runs every hand-over. A run-time
// error is shown on the screen and ends the program once the queued tones have played.
ProgramOutcome runProgram(Game& game);

}  // namespace glix
