#include "app/checked_recording.h"

#include <optional>

#include "console/command_line/text_lines.h"
#include "runs/replay_check.h"

namespace glix::app {

std::variant<Recording, std::string> readCheckedRecording(const std::string& path) {
  auto parsed = readRecordingFile(path);
  std::optional<RecordingError> error;
  if (const auto* wrong = std::get_if<RecordingError>(&parsed)) {
    error = *wrong;
  } else {
    error = checkRecording(std::get<Recording>(parsed));
  }
  // Line 0: the file as a whole (unreadable, too big), whose message names it already.
  if (error && error->line == 0) return error->message;
  if (error) return shown(path) + ": line " + std::to_string(error->line) + ": " + error->message;
  return std::get<Recording>(std::move(parsed));
}

}  // namespace glix::app
