#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "console/command_line/result.h"
#include "console/recording/replay.h"
#include "runs/run_game.h"

namespace glix {

// A recording read whole and played through on a virtual clock, with what that play found:
// its games, how it ended and how long it went on.
struct CheckedRecording {
  Recording recording;
  RunResult played;
};

// Reads the recording and plays it through, as fast as the game's own work allows; refuses
// one the game cannot have made, with the line where it goes wrong. A recording that passes
// replays to its end on every host. Safe to call from several threads at once.
Result<CheckedRecording, RecordingError> loadCheckedRecording(std::string_view text);
// The same for the file at `path`, held to readRecordingFile's rules (line 0 when it cannot
// be read at all).
Result<CheckedRecording, RecordingError> loadCheckedRecordingFile(const std::string& path);

// What is wrong, as the programs say it: "SOURCE: line N: why" ("line N: why" without a
// source), or the message alone for line 0, which already names the file.
std::string describeRecordingError(const RecordingError& error, std::string_view source);

}  // namespace glix
