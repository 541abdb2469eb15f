#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/host_loop/host_events.h"
#include "console/machine/console.h"
#include "console/recording/recording.h"
#include "console/recording/replay.h"
#include "game/flow.h"
#include "game/game.h"

namespace glix {

// One game of a program run, as the game's own record had it when the game ended or the run
// stopped. A run may hold several games: Space at the end screen plays again.
struct PlayedGame {
  float score = 0;
  float room = 0;   // the room it reached, kHomeRoom for home
  float skill = 0;  // 1 easy, 2 difficult
  bool joystick = false;
  bool finished = false;  // its play reached the end screens (game over or home)
  // What the play was, in 64 bits: the worm's head, heading, score, lives and room after
  // every step of the game until its end screens, and where each mushroom came. Recordings
  // written differently (their line ends, notes, runs split, the times of keys at a prompt
  // that draws nothing, what came after the end screen) but played alike share it; a game
  // played otherwise does not.
  std::uint64_t playFingerprint = 0;
};

// What a run is besides its host. A run records or replays, never both.
struct RunDescription {
  TimeNs waitCountNs = kDefaultWaitCountNs;  // a replay keeps its recording's own instead
  // Played instead of the host's keys and stick; it must outlive the run.
  const Recording* replay = nullptr;
  // Every input the game reads goes there; it is finished on every way the run ends.
  RecordingWriter* recorder = nullptr;
  GameObserver* observer = nullptr;
};

// How a run ended.
enum class RunEnd {
  quit,              // the player quit at the end screen
  error,             // a run-time error of the console, shown on the screen
  replayCut,         // the recording stopped before the program ended
  replayRefused,     // the game read what the recording cannot hold, or left input unread
  endedFromOutside,  // the host ended it (a window closed, a terminal gone, a signal)
};

struct RunResult {
  RunEnd end = RunEnd::quit;
  ProgramOutcome outcome;                    // the error's code and place, for RunEnd::error
  std::string cutShort;                      // why, for RunEnd::replayCut
  std::optional<RecordingError> refusal;     // where and why, for RunEnd::replayRefused
  std::optional<RunEnded> endedFromOutside;  // how, for RunEnd::endedFromOutside
  std::vector<PlayedGame> games;             // every game begun, in order
  TimeNs lengthNs = 0;                       // on the host's clock, from the start to the end

  // The game that counts for the run: the highest score, the first played on a tie.
  std::optional<PlayedGame> bestGame() const;
};

// The game bound to a host as the description says: the console, its replay and its
// recorder set up here, so that every program runs a game the same way. Nothing global is
// touched, so runs on hosts of their own may go on at once in several threads.
class GameRun {
 public:
  GameRun(Host& host, const RunDescription& description);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  Console& console() { return console_; }
  Game& game() { return game_; }

  // Runs the program to its end, once. An exception that is none of the ends above (a
  // tool's own) finishes the recording as a failure and goes on out.
  RunResult run();

 private:
  Host& host_;
  RecordingWriter* recorder_;
  Console console_;
  std::optional<ReplayInput> replay_;
  Game game_;
};

// A whole run: GameRun(host, description).run().
RunResult runGame(Host& host, const RunDescription& description);

}  // namespace glix
