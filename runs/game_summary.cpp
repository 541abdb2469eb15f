#include "runs/game_summary.h"

#include <vector>

#include "console/machine/console_error.h"
#include "game/flow.h"
#include "game/title.h"
#include "runs/replay_check.h"

namespace glix {

std::optional<GameSummary> summarizeRecording(const Recording& recording) {
  VirtualReplay replay(recording);
  Game& game = replay.game;
  // One entry per game begun, kept up to date after every hand-over: a recording cut short
  // in the middle of a game shows that game as far as it went.
  std::vector<GameSummary> games;
  Phase phase = Phase::startProgram;
  try {
    while (phase != Phase::ended) {
      const Phase ran = phase;
      phase = runPhase(game, phase);
      if (ran == Phase::newGame) {
        GameSummary begun;
        begun.skill = static_cast<float>(skillChosen(game.state));
        begun.joystick = game.state.controlMode == controlBy::joystick;
        games.push_back(begun);
      }
      if (!games.empty()) {
        games.back().score = game.state.score;
        games.back().room = game.state.room;
      }
    }
    if (replay.input.unreadInput()) return std::nullopt;
  } catch (const ReplayEnded&) {
    // Cut short: the games so far are what it holds.
  } catch (const ReplayMismatch&) {
    return std::nullopt;
  } catch (const ConsoleError&) {
    // A run-time error ended the program there, as it did when it was played.
  }
  GameSummary summary;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (i == 0 || games[i].score > summary.score) summary = games[i];
  }
  summary.games = static_cast<int>(games.size());
  summary.lengthNs = recording.lengthNs();
  return summary;
}

}  // namespace glix
