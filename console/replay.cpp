/*
 * Parses a recording's text into key runs, stick runs and an optional end, then hands those back
 * as the results of the game's key and joystick reads. parseRecording checks the header and passes
 * each later line that is not blank or a note to one Reader, stopping at the first problem.
 * ReplayInput keeps a separate position in each stream, so the two kinds of read advance
 * independently. Key reads keep the recorded pace on the host's clock, while stick reads return at
 * once. A read past the end of its stream leaves by an exception that tells a mismatch from a
 * recording that simply stops.
 */
#include "console/replay.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/number_option.h"

namespace glix {

namespace {

// Far more than a player waits at one prompt (a day of 10 ms polls is 8.6 million), and
// small enough that no sum of them overflows.
constexpr WholeNumberRange kRunLength{1, 1'000'000'000};
// A day between two key reads, at most; the sum of all of them is checked too.
constexpr WholeNumberRange kGapMs{0, 86'400'000};
// 2^60 ns is about 36 years, which leaves headroom when a recorded time is added to the clock's
// starting value.
constexpr TimeNs kLongestRecordingNs = TimeNs{1} << 60;
constexpr WholeNumberRange kByte{0, 255};

// Splits at spaces only, so repeated spaces give no empty words and a tab stays inside its word.
// The views point into the line's text and must not outlive it.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ') ++end;
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end;
  }
  return out;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads the lines after the header; each call takes one line of the recording.
class Reader {
 public:
  // Fills the caller's recording as lines come in, so after a problem it holds the lines accepted
  // so far; parseRecording then returns the error instead.
  explicit Reader(Recording& recording) : recording_(recording) {}

  // An empty text when the line is good, else what is wrong with it.
  std::string take(std::string_view line, int number) {
    number_ = number;
    const std::vector<std::string_view> parts = words(line);
    // Tested first, so a second end line is refused too. Notes and blank lines may still follow,
    // as they do not get here.
    if (recording_.end) return "a line after the end line";
    if (!haveWaitCount_) {
      if (parts.size() != 2 || parts[0] != "wait-count-us") {
        return "the second line must be 'wait-count-us N'";
      }
      const auto us = parseWholeNumber(parts[1], kWaitCountUsRange);
      if (!us) return "wait-count-us needs " + waitCountUsNeeds();
      recording_.waitCountNs = *us * kNsPerUs;
      haveWaitCount_ = true;
      return {};
    }
    // There is at least one word here, because parseRecording skips blank lines before calling
    // take.
    const std::string_view kind = parts[0];
    if (kind == "empty") return takeEmpty(parts);
    if (kind == "key") return takeKey(parts);
    if (kind == "stick") return takeStick(parts);
    if (kind == "end") return takeEnd(parts);
    return "unknown input " + quoted(kind) + " (empty, key, stick or end)";
  }

  // Only the wait-count line is required. A recording without an end line is accepted, and runOut
  // reports that when the replay gets there.
  std::string finish() const {
    if (!haveWaitCount_) return "the recording has no 'wait-count-us' line";
    return {};
  }

 private:
  // The time token "+MS" that ends a key line; the time since the recording started.
  std::string takeTime(std::string_view token, TimeNs& at) {
    if (!token.starts_with('+')) return "the line must end with its time, '+MS'";
    const auto ms = parseWholeNumber(token.substr(1), kGapMs);
    if (!ms) return "a time needs '+' and a number of milliseconds from 0 to 86400000";
    // Compares with the room left instead of adding first, so the sum is never formed beyond the
    // limit.
    if (*ms * kNsPerMs > kLongestRecordingNs - timeNs_) return "the times add up beyond any game";
    // Each token is the gap since the previous timed line: +1230 followed by +310 gives 1230 ms
    // and then 1540 ms.
    timeNs_ += *ms * kNsPerMs;
    at = timeNs_;
    return {};
  }

  std::string takeEmpty(const std::vector<std::string_view>& parts) {
    if (parts.size() != 3) return "'empty' needs a number of reads and a time: empty N +MS";
    // The minimum of 1 matters: nextKey counts a read before it compares, so a run of 0 reads
    // would never finish.
    const auto reads = parseWholeNumber(parts[1], kRunLength);
    if (!reads) return "'empty' needs a number of reads from 1 to 1000000000";
    // One entry stands for the whole run, however many reads it covers; the default key means that
    // no key was found.
    Recording::KeyRun run{KeyString{}, *reads, 0, number_};
    if (std::string problem = takeTime(parts[2], run.lastReadNs); !problem.empty()) return problem;
    recording_.keys.push_back(run);
    return {};
  }

  std::string takeKey(const std::vector<std::string_view>& parts) {
    if (parts.size() != 3 && parts.size() != 4) {
      return "'key' needs one byte, or 0 and a scan code, and a time: key B +MS";
    }
    KeyString key;
    // The word and the time are not key bytes: "key 49 +310" has three parts and gives size 1,
    // "key 0 77 +95" has four and gives 2.
    key.size = static_cast<std::uint8_t>(parts.size() - 2);
    for (std::uint8_t i = 0; i < key.size; ++i) {
      const auto byte = parseWholeNumber(parts[1 + i], kByte);
      if (!byte) return "a key byte is a number from 0 to 255, not " + quoted(parts[1 + i]);
      key.bytes[i] = static_cast<std::uint8_t>(*byte);
    }
    // The keyboard gives two bytes only for a key without a character code: 0, then its scan.
    if (key.size == 2 && key.bytes[0] != 0) return "a key of two bytes starts with 0";
    // A run of a single read, so nextKey waits for its time on that very read.
    Recording::KeyRun run{key, 1, 0, number_};
    if (std::string problem = takeTime(parts.back(), run.lastReadNs); !problem.empty()) {
      return problem;
    }
    recording_.keys.push_back(run);
    return {};
  }

  std::string takeStick(const std::vector<std::string_view>& parts) {
    if (parts.size() != 6) return "'stick' needs four axis counts and a number of samples";
    // Stick lines carry no time and leave timeNs_ alone, so the next key line's gap still counts
    // from the last timed line.
    Recording::StickRun run{StickReading{}, 0, number_};
    for (std::size_t axis = 0; axis < 4; ++axis) {
      const std::string_view count = parts[1 + axis];
      // A silent axis keeps the value that a default StickReading gives it.
      if (count == "-") continue;
      const auto value = parseWholeNumber(count, kByte);
      if (!value) return "an axis count is '-' or a number from 0 to 255, not " + quoted(count);
      run.reading.counts[axis] = static_cast<int>(*value);
    }
    const auto samples = parseWholeNumber(parts[5], kRunLength);
    if (!samples) return "'stick' needs a number of samples from 1 to 1000000000";
    run.samples = *samples;
    recording_.sticks.push_back(run);
    return {};
  }

  std::string takeEnd(const std::vector<std::string_view>& parts) {
    Recording::End end{RecordingEnd::quit, 0, 0, number_};
    // A bare "end" gives an empty word, which falls through to the message listing the choices.
    const std::string_view how = parts.size() > 1 ? parts[1] : "";
    // "end quit +2000" has three parts; a signal adds its number, as in "end signal 2 +2000", and
    // needs four.
    std::size_t expected = 3;
    if (how == "quit") {
      end.how = RecordingEnd::quit;
    } else if (how == "error") {
      end.how = RecordingEnd::error;
    } else if (how == "closed") {
      end.how = RecordingEnd::closed;
    } else if (how == "failure") {
      end.how = RecordingEnd::failure;
    } else if (how == "signal") {
      end.how = RecordingEnd::signal;
      expected = 4;
      // The part count is checked before parts[2] is read, so a missing number and one out of
      // range share the same message.
      const auto signal = parts.size() == 4 ? parseWholeNumber(parts[2], {1, 64}) : std::nullopt;
      if (!signal) return "'end signal' needs a signal number from 1 to 64 and a time";
      end.signal = static_cast<int>(*signal);
    } else {
      return "'end' needs quit, error, closed, signal N or failure, and a time";
    }
    if (parts.size() != expected) return "'end " + std::string(how) + "' needs a time: +MS";
    if (std::string problem = takeTime(parts.back(), end.atNs); !problem.empty()) return problem;
    // Stored only once the whole line is good; from then on take refuses further lines.
    recording_.end = end;
    return {};
  }

  Recording& recording_;
  int number_ = 0;
  bool haveWaitCount_ = false;
  TimeNs timeNs_ = 0;
};

}  // namespace

// Line numbers start at 1 and count notes and blank lines, so an error points at the line an
// editor shows. The result holds no views into the text, which may go away after the call.
std::variant<Recording, RecordingError> parseRecording(std::string_view text) {
  Recording recording;
  Reader reader(recording);
  const std::string header = std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion);
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Steps over the newline. After a last line without one this lands past the size and ends the
    // loop, and a final newline adds no extra line.
    at = end + 1;
    ++number;
    // Drops the carriage return of a CRLF line ending, which would otherwise stick to the last
    // word.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The header comes before the test for notes, so neither a note nor a blank line may stand
    // first.
    if (number == 1) {
      const std::vector<std::string_view> parts = words(line);
      if (parts.size() != 2 || parts[0] != kRecordingMagic) {
        return RecordingError{1, "not a glix recording: the first line must be '" + header + "'"};
      }
      if (parts[1] != std::to_string(kRecordingVersion)) {
        return RecordingError{1, "unknown version " + quoted(parts[1]) + " (this glix reads " +
                                     std::to_string(kRecordingVersion) + ")"};
      }
      continue;
    }
    // The test for no words comes first, since front() needs a line that is not empty.
    if (words(line).empty() || line.front() == '#') continue;  // blank lines and notes
    // Placed after the skip, so notes may hold tabs.
    if (line.find('\t') != std::string_view::npos || line.find('\0') != std::string_view::npos) {
      return RecordingError{number, "a line holds a tab or a NUL byte"};
    }
    if (std::string problem = reader.take(line, number); !problem.empty()) {
      return RecordingError{number, problem};
    }
  }
  if (number == 0) return RecordingError{1, "the file is empty: not a glix recording"};
  if (std::string problem = reader.finish(); !problem.empty()) {
    // A problem of the recording as a whole is reported at the last line read.
    return RecordingError{number, problem};
  }
  return recording;
}

std::variant<Recording, RecordingError> readRecordingFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return RecordingError{0, "cannot read the recording " + path + ": " + std::strerror(errno)};
  }
  std::stringstream text;
  text << file.rdbuf();
  return parseRecording(text.str());
}

// Recorded times are offsets from this one clock reading, so time spent before the first key read
// shortens the wait for it.
ReplayInput::ReplayInput(const Recording& recording, Host& host)
    : recording_(recording), host_(host), originNs_(host.now()) {}

KeyString ReplayInput::nextKey() {
  // runOut always throws, so the index below stays in range.
  if (keyRun_ == recording_.keys.size()) runOut(true);
  const Recording::KeyRun& run = recording_.keys[keyRun_];
  // For "empty 57 +1230" as the first timed line, reads 1 to 56 return at once and read 57 waits
  // until 1230 ms after the origin.
  if (++keyReadsTaken_ == run.reads) {
    // The run's last read: the player took this long, and the replay waits as long.
    sleepUntil(host_, originNs_ + run.lastReadNs);
    ++keyRun_;
    keyReadsTaken_ = 0;
  }
  // The reference was bound before keyRun_ moved on, so this is still the key of the run just
  // finished.
  return run.key;
}

StickReading ReplayInput::nextStick() {
  if (stickRun_ == recording_.sticks.size()) runOut(false);
  const Recording::StickRun& run = recording_.sticks[stickRun_];
  if (++stickSamplesTaken_ == run.samples) {
    ++stickRun_;
    stickSamplesTaken_ = 0;
  }
  return run.reading;
}

// The stream being read is used up. Input left in the other one means the game has departed from
// the recording; only when both are used up does the end line decide.
void ReplayInput::runOut(bool readingKeys) {
  const bool keysLeft = keyRun_ < recording_.keys.size();
  const bool sticksLeft = stickRun_ < recording_.sticks.size();
  if (readingKeys && sticksLeft) {
    throw ReplayMismatch{{recording_.sticks[stickRun_].line,
                          "the game reads the keyboard here, but the recording has no key read "
                          "left, only joystick samples from this line on"}};
  }
  if (!readingKeys && keysLeft) {
    throw ReplayMismatch{{recording_.keys[keyRun_].line,
                          "the game reads the joystick here, but the recording has no joystick "
                          "sample left, only key reads from this line on"}};
  }
  const auto& end = recording_.end;
  if (!end) throw ReplayEnded{"the recording stops here, without an end line"};
  if (end->how == RecordingEnd::quit || end->how == RecordingEnd::error) {
    // The program ended by itself there, as it does in a true replay before reading more.
    throw ReplayMismatch{{end->line, "the recording says the game ended here (" +
                                         describeEnd(end->how, end->signal) +
                                         "), but the game reads on"}};
  }
  // The program went on showing its last screen until it was ended; so does the replay.
  sleepUntil(host_, originNs_ + end->atNs);
  // Only a closed window, a signal or a host failure gets this far, giving for instance "signal 2
  // (SIGINT)" as the reason.
  throw ReplayEnded{"the recording was cut short here: " + describeEnd(end->how, end->signal)};
}

std::optional<RecordingError> ReplayInput::unreadInput() const {
  int line = 0;
  if (keyRun_ < recording_.keys.size()) line = recording_.keys[keyRun_].line;
  if (stickRun_ < recording_.sticks.size()) {
    const int stickLine = recording_.sticks[stickRun_].line;
    if (line == 0 || stickLine < line) line = stickLine;
  }
  // Zero can stand for nothing left, since input lines come after the header and are numbered
  // above it.
  if (line == 0) return std::nullopt;
  return RecordingError{line, "the game ended before it read this input"};
}

}  // namespace glix
