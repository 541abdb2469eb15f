#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/command_line/checked_file.h"
#include "console/command_line/result.h"
#include "console/machine/host.h"
#include "console/machine/input.h"
#include "console/machine/units.h"
#include "console/recording/recording.h"

namespace glix {

// A recording as read from its text (the format is told in recording_format.h).
struct Recording {
  struct KeyRun {
    KeyString key;  // empty for a run of empty reads
    std::int64_t reads;
    TimeNs lastReadNs;  // the time of the run's last read since the recording started
    int line;
  };
  struct StickRun {
    StickReading reading;
    std::int64_t samples;
    int line;
  };
  struct End {
    RecordingEnd how;
    int signal;
    TimeNs atNs;
    int line;
  };

  TimeNs waitCountNs = 0;
  std::vector<KeyRun> keys;
  std::vector<StickRun> sticks;
  std::optional<End> end;
  // The last line, when the file ends in the middle of it; the lines before it are whole.
  std::optional<int> cutLine;

  // How long the recorded run went on: to its end line, or to its last key read.
  TimeNs lengthNs() const {
    if (end) return end->atNs;
    return keys.empty() ? 0 : keys.back().lastReadNs;
  }
};

// Larger than any recording a game writes (days of play), and small enough to read whole.
inline constexpr std::size_t kLargestRecordingBytes = 8 * 1024 * 1024;
// How every recording is read: --replay's file, the kept games, glix-sim's replays.
inline constexpr FileRules kRecordingFileRules{kLargestRecordingBytes,
                                               "far more than any game writes"};

// What is wrong with a recording, and where.
struct RecordingError {
  int line;
  std::string message;
};

// Reads a whole recording, or says which line is wrong and why.
Result<Recording, RecordingError> parseRecording(std::string_view text);

// Reads the recording in the file at `path`, which must be a regular file of at most
// kLargestRecordingBytes. A file that cannot be read at all is an error on line 0, whose
// message names the file and says why.
Result<Recording, RecordingError> readRecordingFile(const std::string& path);
// ... and the file's text alone, read by the same rules, for a program that sends it on.
Result<std::string, RecordingError> readRecordingText(const std::string& path);

// Thrown out of a read that the recording has no input for any more: it ends here, cut
// short before the program ended.
struct ReplayEnded {
  std::string why;
};

// Thrown out of a read that the recording cannot have made: the game reads keys where the
// recording goes on with stick samples, or the other way round.
struct ReplayMismatch {
  RecordingError error;
};

// Feeds the console the recorded results in order, and keeps the recording's pace: a run's
// last read waits until the game's clock has reached its time.
class ReplayInput final : public RecordedInput {
 public:
  // Times count from the host's clock now.
  ReplayInput(const Recording& recording, Host& host);

  const Recording& recording() const { return recording_; }

  KeyString nextKey() override;
  StickReading nextStick() override;
  TimeNs waitCountNs() const override { return recording_.waitCountNs; }
  // Once every input is read: the end line's time of a run ended from outside (a signal, a
  // closed window, a failure), or the last key read's of a recording without an end line,
  // which the program cannot have outlived by more than its next wait.
  TimeNs stopsAtNs() const override;
  [[noreturn]] void stop() override;

  // After the program ended by itself: the first input it left unread, if any.
  std::optional<RecordingError> unreadInput() const;

 private:
  [[noreturn]] void runOut(bool readingKeys);
  bool allRead() const {
    return keyRun_ == recording_.keys.size() && stickRun_ == recording_.sticks.size();
  }

  const Recording& recording_;
  Host& host_;
  TimeNs originNs_;
  std::size_t keyRun_ = 0;
  std::int64_t keyReadsTaken_ = 0;
  std::size_t stickRun_ = 0;
  std::int64_t stickSamplesTaken_ = 0;
};

}  // namespace glix
