#include "tools/sim_replay.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "tools/simulator.h"

namespace glix::sim {

std::optional<ScriptError> loadRecordings(std::vector<ScriptLine>& script) {
  for (ScriptLine& line : script) {
    auto* replay = std::get_if<ReplayFile>(&line.command);
    if (replay == nullptr) continue;
    std::ifstream file(replay->path, std::ios::binary);
    if (!file) {
      return ScriptError{line.number,
                         "cannot read the recording " + replay->path + ": " + std::strerror(errno)};
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = parseRecording(text.str());
    if (const auto* error = std::get_if<RecordingError>(&parsed)) {
      return ScriptError{line.number, "replay " + replay->path + ": line " +
                                          std::to_string(error->line) + ": " + error->message};
    }
    replay->recording = std::make_shared<const Recording>(std::get<Recording>(std::move(parsed)));
  }
  return std::nullopt;
}

void Simulator::startReplay(const ReplayFile& replay) {
  // The recording keeps its own pace, on the virtual clock from this moment on.
  replayFile_ = &replay;
  game_->console.timing().setWaitCountNs(replay.recording->waitCountNs);
  replay_ = std::make_unique<ReplayInput>(*replay.recording, *this);
  game_->console.replayFrom(replay_.get());
}

int Simulator::replayFailed(const RecordingError& error) {
  out_ << "glix-sim: replay " << replayFile_->path << ": line " << error.line << ": "
       << error.message << "\n";
  out_.flush();
  return 2;
}

}  // namespace glix::sim
