#include "runs/game_summary.h"

#include "console/machine/console_error.h"
#include "game/flow.h"
#include "runs/replay_check.h"

namespace glix {

namespace {

// The skill as the player chose it, from the floor of the step delay that the choice set.
float skillOf(const GameState& state) {
  if (state.minStepDelay == 30) return 1;
  if (state.minStepDelay == 20) return 2;
  return 0;
}

}  // namespace

PlayedRun playRecordedGames(const Recording& recording) {
  VirtualReplay replay(recording);
  Game& game = replay.game;
  // One entry per game begun, kept up to date after every hand-over: a recording cut short
  // in the middle of a game shows that game as far as it went.
  PlayedRun run;
  std::vector<PlayedGame>& games = run.games;
  Phase phase = Phase::startProgram;
  try {
    while (phase != Phase::ended) {
      const Phase ran = phase;
      if (ran == Phase::gameOver && !games.empty()) games.back().finished = true;
      phase = runPhase(game, phase);
      if (ran == Phase::newGame) {
        PlayedGame begun;
        begun.skill = skillOf(game.state);
        begun.joystick = game.state.controlMode == controlBy::joystick;
        games.push_back(begun);
      }
      if (!games.empty()) {
        games.back().score = game.state.score;
        games.back().room = game.state.room;
      }
    }
    run.error = replay.input.unreadInput();
  } catch (const ReplayEnded&) {
    // Cut short: the games so far are what it holds.
  } catch (const ReplayMismatch& mismatch) {
    run.error = mismatch.error;
  } catch (const ConsoleError&) {
    // A run-time error ended the program there, as it did when it was played.
  }
  return run;
}

std::optional<GameSummary> summarizeRecording(const Recording& recording) {
  const PlayedRun run = playRecordedGames(recording);
  if (run.error) return std::nullopt;
  GameSummary summary;
  for (std::size_t i = 0; i < run.games.size(); ++i) {
    const PlayedGame& game = run.games[i];
    if (i == 0 || game.score > summary.score) {
      summary.score = game.score;
      summary.room = game.room;
      summary.skill = game.skill;
      summary.joystick = game.joystick;
    }
  }
  summary.games = static_cast<int>(run.games.size());
  summary.lengthNs = recording.lengthNs();
  return summary;
}

}  // namespace glix
