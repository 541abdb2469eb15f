/*
 * Parses a recording from text or a file, then replays it once on a headless host, so that what
 * comes back is both the recording and what its play found. Parse errors and replay refusals leave
 * by the same error type.
 */
#include "runs/checked_recording.h"

#include <utility>

#include "console/host_loop/headless_host.h"

namespace glix {

namespace {

Result<CheckedRecording, RecordingError> checked(Result<Recording, RecordingError> parsed) {
  if (auto* error = std::get_if<RecordingError>(&parsed)) return std::move(*error);
  CheckedRecording result{std::get<Recording>(std::move(parsed)), {}};
  HeadlessHost host;
  RunDescription description;
  description.replay = &result.recording;
  result.played = runGame(host, description);
  // Only a refusal fails here; a recording cut short passes, with played.end at replayCut.
  if (result.played.refusal) return *result.played.refusal;
  return result;
}

}  // namespace

Result<CheckedRecording, RecordingError> loadCheckedRecording(std::string_view text) {
  return checked(parseRecording(text));
}

Result<CheckedRecording, RecordingError> loadCheckedRecordingFile(const std::string& path) {
  return checked(readRecordingFile(path));
}

std::string describeRecordingError(const RecordingError& error, std::string_view source) {
  if (error.line == 0) return error.message;
  std::string text(source);
  if (!text.empty()) text += ": ";
  return text + "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace glix
