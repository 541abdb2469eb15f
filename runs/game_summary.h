#pragma once

#include <optional>
#include <vector>

#include "console/machine/units.h"
#include "console/recording/replay.h"
#include "runs/run_game.h"

namespace glix {

// Every game of a recording played through on a virtual clock, as checkRecording plays it;
// or, in `error`, the line-numbered reason the game cannot have made it (then `games` holds
// what was played before that).
struct PlayedRun {
  std::vector<PlayedGame> games;
  std::optional<RecordingError> error;
};
PlayedRun playRecordedGames(const Recording& recording);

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

// The summary of playRecordedGames; nothing when the recording is not one the game can have
// made.
std::optional<GameSummary> summarizeRecording(const Recording& recording);

}  // namespace glix
