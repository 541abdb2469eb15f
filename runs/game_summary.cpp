#include "runs/game_summary.h"

#include "console/host_loop/headless_host.h"

namespace glix {

PlayedRun playRecordedGames(const Recording& recording) {
  HeadlessHost host;
  RunDescription description;
  description.replay = &recording;
  RunResult run = runGame(host, description);
  return PlayedRun{std::move(run.games), std::move(run.refusal)};
}

std::optional<GameSummary> summarizeRecording(const Recording& recording) {
  // A run-time error ended the program where it did when it was played; a recording cut
  // short holds the games so far.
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
