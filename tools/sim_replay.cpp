/*
 * Carries a `replay` line through its stages: the recording is read into the script, handed to the
 * running game when the line executes, and named again in the message if the replay fails.
 * startReplay dereferences the recording, so loadRecordings must have gone over the script first.
 */
#include "tools/sim_replay.h"

#include "console/command_line/text_lines.h"
#include "console/machine/console.h"
#include "runs/checked_recording.h"
#include "tools/simulator.h"

namespace glix::sim {

std::optional<ScriptError> loadRecordings(std::vector<ScriptLine>& script) {
  for (ScriptLine& line : script) {
    auto* replay = std::get_if<ReplayFile>(&line.command);
    if (replay == nullptr) continue;
    auto parsed = readRecordingFile(replay->path);
    if (const auto* error = std::get_if<RecordingError>(&parsed)) {
      return ScriptError{line.number,
                         describeRecordingError(*error, "replay " + shown(replay->path))};
    }
    replay->recording = std::make_shared<const Recording>(std::get<Recording>(std::move(parsed)));
  }
  return std::nullopt;
}

void Simulator::startReplay(const ReplayFile& replay) {
  // The recording keeps its own pace, on the virtual clock from this moment on.
  replayFile_ = &replay;
  replay_ = std::make_unique<ReplayInput>(*replay.recording, host_);
  game_->console.replayFrom(replay_.get());
}

// Needs replayFile_, so it may be called only once startReplay has set it.
int Simulator::replayFailed(const RecordingError& error) {
  out_ << "glix-sim: " << describeRecordingError(error, "replay " + shown(replayFile_->path))
       << "\n";
  out_.flush();
  return 2;
}

}  // namespace glix::sim
