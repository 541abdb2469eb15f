/*
 * Replays a recording on a headless host and hands back only the refusal, if any.
 */
#include "runs/replay_check.h"

#include "runs/run_game.h"

namespace glix {

std::optional<RecordingError> checkRecording(const Recording& recording) {
  HeadlessHost host;
  RunDescription description;
  description.replay = &recording;
  return runGame(host, description).refusal;
}

}  // namespace glix
