#include "runs/game_summary.h"

#include "console/host_loop/headless_host.h"
#include "runs/run_game.h"

namespace glix {

std::optional<GameSummary> summarizeRecording(const Recording& recording) {
  HeadlessHost host;
  RunDescription description;
  description.replay = &recording;
  const RunResult run = runGame(host, description);
  // A run-time error ended the program where it did when it was played; a recording cut
  // short holds the games so far.
  if (run.end == RunEnd::replayRefused) return std::nullopt;
  GameSummary summary;
  if (const std::optional<PlayedGame> best = run.bestGame()) {
    summary.score = best->score;
    summary.room = best->room;
    summary.skill = best->skill;
    summary.joystick = best->joystick;
  }
  summary.games = static_cast<int>(run.games.size());
  summary.lengthNs = recording.lengthNs();
  return summary;
}

}  // namespace glix
