#pragma once

#include "game/game.h"
#include "game/phases.h"

namespace glix {

// What a new game starts with. The score starts at 0 and the skill's floor and the controls
// are chosen by the player.
inline constexpr float kNewGameMushroomGlyph = 6;
inline constexpr float kNewGameStepDelay = 35;
inline constexpr float kNewGameLives = 5;
inline constexpr float kFirstRoom = 1;
inline constexpr float kRoomTargetLength = 5;  // every room starts with this target
inline constexpr float kFirstBonusRoom = 2;
inline constexpr float kFirstBodyColor = 9;

// How a program run ended.
struct ProgramOutcome {
  bool failed = false;  // a run-time error of the console ended it
  int errorCode = 0;
  int errorLocation = 0;
};

// The hand-overs between games and rooms.
Phase startProgram(Game& game);  // keyboard locks, screen set-up, rank names; then newGame
Phase newGame(Game& game);       // title, skill and controls, starting values; then beginRoom
Phase enterRoom(Game& game);     // status rows, then the room's layout, its frame or the finale
Phase advanceRoom(Game& game);   // the next room, a bonus life when due, or the finale
Phase gameOver(Game& game);      // best score, end screens; then chooseReplay
Phase chooseReplay(Game& game);  // "Q" ends the program, the space bar starts newGame

// Runs one operation of the game and returns the one it hands over to.
Phase runPhase(Game& game, Phase phase);

// Told of every hand-over as the program runs, to follow its games from outside.
class PhaseWatch {
 public:
  virtual ~PhaseWatch() = default;
  virtual void phaseStarting(Phase phase) = 0;
  virtual void phaseRan(Phase phase) = 0;
};

// The program from start-up to its end: the one loop that runs every hand-over. A run-time
// error is shown on the screen and ends the program once the queued tones have played.
ProgramOutcome runProgram(Game& game, PhaseWatch* watch = nullptr);

}  // namespace glix
