#include "console/recording/replay.h"

#include "console/command_line/number_option.h"
#include "console/command_line/text_lines.h"

namespace glix {

namespace {

// Far more than a player waits at one prompt (a day of 10 ms polls is 8.6 million), and
// small enough that no sum of them overflows.
constexpr WholeNumberRange kRunLength{1, 1'000'000'000};
// A day between two key reads, at most; the sum of all of them is checked too.
constexpr WholeNumberRange kGapMs{0, 86'400'000};
constexpr TimeNs kLongestRecordingNs = TimeNs{1} << 60;
constexpr WholeNumberRange kByte{0, 255};
// Empty key reads take time: at a prompt each read past the first few stands for 10 ms of
// waiting, and in play each step waits for its tone once the queue is full (27 ms). Reads
// that a sleep stood for are handed out, and recorded, at once when it ends, so the bound
// holds for all the reads up to a line: this many at once, and one more for every this long.
constexpr std::int64_t kReadsAtOnce = 100;
constexpr std::int64_t kMsPerRead = 5;
// The key reads a file may claim in all, per byte: a minute at a prompt takes one line of
// about 18 bytes for its 6000 reads. It bounds the work of checking a file by its size.
constexpr std::int64_t kReadsPerByte = 400;

// Reads the lines after the header; each call takes one line of the recording.
class Reader {
 public:
  explicit Reader(Recording& recording) : recording_(recording) {}

  // An empty text when the line is good, else what is wrong with it.
  std::string take(std::string_view line, int number) {
    number_ = number;
    const std::vector<std::string_view> parts = wordsOf(line);
    if (recording_.end) return "a line after the end line";
    if (!haveWaitCount_) {
      if (parts.size() != 2 || parts[0] != kWaitCountWord) {
        return "the second line must be '" + std::string(kWaitCountWord) + " N'";
      }
      const auto us = parseWholeNumber(parts[1], kWaitCountUsRange);
      if (!us) return std::string(kWaitCountWord) + " needs " + waitCountUsNeeds();
      recording_.waitCountNs = *us * kNsPerUs;
      haveWaitCount_ = true;
      return {};
    }
    const std::string_view kind = parts[0];
    if (kind == kEmptyLine.word) return takeEmpty(parts);
    if (kind == kKeyLine.word) return takeKey(parts);
    if (kind == kStickLine.word) return takeStick(parts);
    if (kind == kEndLine.word) return takeEnd(parts);
    std::string choices;
    for (const LineKind& known : kLineKinds) {
      choices += choices.empty() ? "" : known.word == kEndLine.word ? " or " : ", ";
      choices += known.word;
    }
    return "unknown input " + quoted(kind) + " (" + choices + ")";
  }

  // What is wrong with the recording as a whole, once every line is read.
  std::string finish(std::size_t bytes) const {
    if (!haveWaitCount_) {
      return "the recording has no '" + std::string(kWaitCountWord) + "' line";
    }
    if (keyReads_ > static_cast<std::int64_t>(bytes) * kReadsPerByte) {
      return "the recording claims " + std::to_string(keyReads_) + " key reads, more than " +
             std::to_string(kReadsPerByte) + " for each of its " + std::to_string(bytes) + " bytes";
    }
    return {};
  }

 private:
  // The time token "+MS" that ends a key line; the time since the recording started.
  std::string takeTime(std::string_view token, TimeNs& at) {
    if (!token.starts_with('+')) return "the line must end with its time, '+MS'";
    const auto ms = parseWholeNumber(token.substr(1), kGapMs);
    if (!ms) return "a time needs '+' and a number of milliseconds from 0 to 86400000";
    if (*ms * kNsPerMs > kLongestRecordingNs - timeNs_) return "the times add up beyond any game";
    timeNs_ += *ms * kNsPerMs;
    at = timeNs_;
    return {};
  }

  std::string takeEmpty(const std::vector<std::string_view>& parts) {
    if (parts.size() != 3) {
      return "'empty' needs a number of reads and a time: " + std::string(kEmptyLine.form);
    }
    const auto reads = parseWholeNumber(parts[1], kRunLength);
    if (!reads) return "'empty' needs a number of reads from 1 to 1000000000";
    Recording::KeyRun run{KeyString{}, *reads, 0, number_};
    if (std::string problem = takeTime(parts[2], run.lastReadNs); !problem.empty()) return problem;
    emptyReads_ += *reads;
    const std::int64_t ms = timeNs_ / kNsPerMs;
    if (emptyReads_ > kReadsAtOnce + ms / kMsPerRead) {
      return "the recording claims " + std::to_string(emptyReads_) + " empty key reads in " +
             std::to_string(ms) + " ms, more than the game makes (a read at a prompt takes 10 ms)";
    }
    keyReads_ += *reads;
    recording_.keys.push_back(run);
    return {};
  }

  std::string takeKey(const std::vector<std::string_view>& parts) {
    if (parts.size() != 3 && parts.size() != 4) {
      return "'key' needs one byte, or 0 and a scan code, and a time: " +
             std::string(kKeyLine.form);
    }
    KeyString key;
    key.size = static_cast<std::uint8_t>(parts.size() - 2);
    for (std::uint8_t i = 0; i < key.size; ++i) {
      const auto byte = parseWholeNumber(parts[1 + i], kByte);
      if (!byte) return "a key byte is a number from 0 to 255, not " + quoted(parts[1 + i]);
      key.bytes[i] = static_cast<std::uint8_t>(*byte);
    }
    // The keyboard gives two bytes only for a key without a character code: 0, then its scan.
    if (key.size == 2 && key.bytes[0] != 0) return "a key of two bytes starts with 0";
    Recording::KeyRun run{key, 1, 0, number_};
    if (std::string problem = takeTime(parts.back(), run.lastReadNs); !problem.empty()) {
      return problem;
    }
    ++keyReads_;
    recording_.keys.push_back(run);
    return {};
  }

  std::string takeStick(const std::vector<std::string_view>& parts) {
    if (parts.size() != 6) return "'stick' needs four axis counts and a number of samples";
    Recording::StickRun run{StickReading{}, 0, number_};
    for (std::size_t axis = 0; axis < 4; ++axis) {
      const std::string_view count = parts[1 + axis];
      if (count == kSilentAxisWord) continue;
      const auto value = parseWholeNumber(count, kByte);
      if (!value) {
        return "an axis count is '" + std::string(kSilentAxisWord) +
               "' or a number from 0 to 255, not " + quoted(count);
      }
      run.reading.counts[axis] = static_cast<int>(*value);
    }
    const auto samples = parseWholeNumber(parts[5], kRunLength);
    if (!samples) return "'stick' needs a number of samples from 1 to 1000000000";
    run.samples = *samples;
    recording_.sticks.push_back(run);
    return {};
  }

  std::string takeEnd(const std::vector<std::string_view>& parts) {
    const EndKind* kind = endKindNamed(parts.size() > 1 ? parts[1] : "");
    if (kind == nullptr) return "'end' needs " + endKindChoices() + ", and a time";
    Recording::End end{kind->how, 0, 0, number_};
    std::size_t expected = 3;
    if (kind->how == RecordingEnd::signal) {
      expected = 4;
      const auto signal =
          parts.size() == 4 ? parseWholeNumber(parts[2], {1, kHighestSignal}) : std::nullopt;
      if (!signal) {
        return "'end signal' needs a signal number from 1 to " + std::to_string(kHighestSignal) +
               " and a time";
      }
      end.signal = static_cast<int>(*signal);
    }
    if (parts.size() != expected) return "'end " + std::string(kind->word) + "' needs a time: +MS";
    if (std::string problem = takeTime(parts.back(), end.atNs); !problem.empty()) return problem;
    recording_.end = end;
    return {};
  }

  Recording& recording_;
  int number_ = 0;
  bool haveWaitCount_ = false;
  TimeNs timeNs_ = 0;
  std::int64_t keyReads_ = 0;
  std::int64_t emptyReads_ = 0;
};

}  // namespace

Result<Recording, RecordingError> parseRecording(std::string_view text) {
  Recording recording;
  Reader reader(recording);
  const std::string header = std::string(kRecordingMagic) + " " + std::to_string(kRecordingVersion);
  TextLines lines(text);
  int number = 0;
  while (const std::optional<TextLine> line = lines.next()) {
    number = line->number;
    if (!line->whole && number > 1) {
      // The file ends in the middle of this line: what came before it is replayed.
      recording.cutLine = number;
      break;
    }
    const std::vector<std::string_view> parts = wordsOf(line->text);
    if (number == 1) {
      if (parts.size() != 2 || parts[0] != kRecordingMagic) {
        return RecordingError{1, "not a glix recording: the first line must be '" + header + "'"};
      }
      if (parts[1] != std::to_string(kRecordingVersion)) {
        return RecordingError{1, "unknown version " + quoted(parts[1]) + " (this glix reads " +
                                     std::to_string(kRecordingVersion) + ")"};
      }
      continue;
    }
    if (parts.empty() || line->text.front() == '#') continue;  // blank lines and notes
    if (line->text.find('\t') != std::string_view::npos ||
        line->text.find('\0') != std::string_view::npos) {
      return RecordingError{number, "a line holds a tab or a NUL byte"};
    }
    if (std::string problem = reader.take(line->text, number); !problem.empty()) {
      return RecordingError{number, problem};
    }
  }
  if (number == 0) return RecordingError{1, "the file is empty: not a glix recording"};
  if (std::string problem = reader.finish(text.size()); !problem.empty()) {
    return RecordingError{number, problem};
  }
  return recording;
}

Result<Recording, RecordingError> readRecordingFile(const std::string& path) {
  auto text = readRecordingText(path);
  if (auto* error = std::get_if<RecordingError>(&text)) return std::move(*error);
  return parseRecording(std::get<std::string>(text));
}

Result<std::string, RecordingError> readRecordingText(const std::string& path) {
  auto file = readCheckedFile(path, kRecordingFileRules);
  if (const auto* failure = std::get_if<Failure>(&file)) {
    return RecordingError{0, "cannot read the recording " + shown(path) + ": " + failure->why};
  }
  return std::get<std::string>(std::move(file));
}

ReplayInput::ReplayInput(const Recording& recording, Host& host)
    : recording_(recording), host_(host), originNs_(host.now()) {}

KeyString ReplayInput::nextKey() {
  if (keyRun_ == recording_.keys.size()) runOut(true);
  const Recording::KeyRun& run = recording_.keys[keyRun_];
  if (++keyReadsTaken_ == run.reads) {
    // The run's last read: the player took this long, and the replay waits as long.
    sleepUntil(host_, originNs_ + run.lastReadNs);
    ++keyRun_;
    keyReadsTaken_ = 0;
  }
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
  if (end && !recording_.cutLine &&
      (end->how == RecordingEnd::quit || end->how == RecordingEnd::error)) {
    // The program ended by itself there, as it does in a true replay before reading more.
    throw ReplayMismatch{{end->line, "the recording says the game ended here (" +
                                         describeEnd(end->how, end->signal) +
                                         "), but the game reads on"}};
  }
  // The program went on showing its last screen until it was ended; so does the replay.
  if (end && !recording_.cutLine) sleepUntil(host_, originNs_ + end->atNs);
  stop();
}

TimeNs ReplayInput::stopsAtNs() const {
  if (!allRead()) return kNeverStops;
  const auto& end = recording_.end;
  if (recording_.cutLine || !end) return originNs_ + recording_.lengthNs();
  if (end->how == RecordingEnd::quit || end->how == RecordingEnd::error) return kNeverStops;
  return originNs_ + end->atNs;
}

void ReplayInput::stop() {
  // The sound ended with the recorded run, rather than playing on after it.
  host_.audio().stopAll();
  const auto& end = recording_.end;
  if (recording_.cutLine) throw ReplayEnded{describeCutLine(*recording_.cutLine)};
  if (!end) throw ReplayEnded{std::string(kNoEndLine)};
  throw ReplayEnded{"the recording was cut short here: " + describeEnd(end->how, end->signal)};
}

std::optional<RecordingError> ReplayInput::unreadInput() const {
  int line = 0;
  if (keyRun_ < recording_.keys.size()) line = recording_.keys[keyRun_].line;
  if (stickRun_ < recording_.sticks.size()) {
    const int stickLine = recording_.sticks[stickRun_].line;
    if (line == 0 || stickLine < line) line = stickLine;
  }
  if (line == 0) return std::nullopt;
  return RecordingError{line, "the game ended before it read this input"};
}

}  // namespace glix
