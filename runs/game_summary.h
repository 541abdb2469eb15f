#pragma once

#include <optional>

#include "console/machine/units.h"
#include "console/recording/replay.h"

namespace glix {

// What the list of kept games shows of one recording. A recording is a program run, which
// may hold several games (Space at the end screen plays again): the summary is that of its
// best game, the first of them on a tie.
struct GameSummary {
  int games = 0;    // games begun (a skill was chosen)
  float score = 0;  // the best game's score
  float room = 0;   // the room it reached, 12 for home; 0 when no game began
  float skill = 0;  // 1 easy, 2 difficult; 0 when no game began
  bool joystick = false;
  TimeNs lengthNs = 0;  // from the start of the program to its end, as recorded
};

// Plays the recording through on a virtual clock, as checkRecording does, and reads the
// game's own record at the end of each game. Nothing when the recording is not one the game
// can have made.
std::optional<GameSummary> summarizeRecording(const Recording& recording);

}  // namespace glix
