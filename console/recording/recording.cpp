#include "console/recording/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/command_line/text_lines.h"

namespace glix {

namespace {

// The writer the fatal-signal handler writes out, if one is open.
RecordingWriter* volatile openWriter = nullptr;
// Set while the game's thread is inside the writer: a handler must not touch its state then.
volatile std::sig_atomic_t busy = 0;

// What a handler on this thread may see is ordered by these fences: no write to the writer's
// state is moved by the compiler out of the busy scope, nor past the moment a line counts as
// complete or the writer as open.
void handlerFence() { std::atomic_signal_fence(std::memory_order_seq_cst); }

// Marks the writer busy for a scope.
struct Busy {
  Busy() {
    busy = 1;
    handlerFence();
  }
  ~Busy() {
    handlerFence();
    busy = 0;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

// What a sample reads as once the joystick has taken it: a count above 255 latches as 255.
StickReading asLatched(const StickReading& reading) {
  StickReading latched = reading;
  for (int& count : latched.counts) {
    if (count < 0) count = StickReading::kAxisSilent;
    if (count > 255) count = 255;
  }
  return latched;
}

std::int64_t wholeMs(TimeNs ns) { return (ns + kNsPerMs / 2) / kNsPerMs; }

// Why a file of this kind cannot take a recording; empty when it can.
std::string unfitForRecording(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "it is a directory";
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    return "it is a FIFO or a socket, not a file";
  }
  return {};
}

}  // namespace

const char* failureText(int failure) {
  if (failure < 0) return "nothing could be written";
#ifdef __GLIBC__
  // Not translated and never built on the fly, so a signal handler may use it.
  const char* text = strerrordesc_np(failure);
  return text != nullptr ? text : "unknown error";
#else
  return std::strerror(failure);
#endif
}

Result<FileDescriptor> createRecordingFile(const std::string& path) {
  const std::string prefix = "cannot create the recording " + shown(path) + ": ";
  // Looked at first, so that a FIFO is named as one rather than failing to open.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (std::string why = unfitForRecording(status); !why.empty()) return Failure{prefix + why};
  }
  // Not blocking, should a FIFO have taken the name meanwhile; emptied only once it is
  // known to be a file.
  FileDescriptor file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  if (!file) return Failure{prefix + std::strerror(errno)};
  const int fd = file.get();
  std::string why;
  if (::fstat(fd, &status) != 0) {
    why = std::strerror(errno);
  } else if (::isatty(fd) != 0) {
    why = "it is a terminal, where the recording would be written over the game";
  } else {
    why = unfitForRecording(status);
  }
  if (why.empty() && S_ISREG(status.st_mode) && ::ftruncate(fd, 0) != 0) why = std::strerror(errno);
  if (why.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    why = std::strerror(errno);
  }
  if (!why.empty()) return Failure{prefix + why};
  return file;
}

std::string RecordingWriter::failure() const {
  return failure_ == 0 ? std::string() : failureText(failure_);
}

RecordingWriter::RecordingWriter(FileDescriptor fd, TimeNs waitCountNs) : fd_(std::move(fd)) {
  append(kRecordingMagic);
  append(" ");
  appendNumber(kRecordingVersion);
  endLine();
  append(kWaitCountWord);
  append(" ");
  appendNumber(waitCountNs / kNsPerUs);
  endLine();
  // Out at once: a file that exists is a recording from its first moment, and a disk that
  // takes nothing is known before the game.
  writeOut();
  handlerFence();
  openWriter = this;
}

RecordingWriter::~RecordingWriter() {
  if (openWriter == this) openWriter = nullptr;
}

void RecordingWriter::keyRead(const KeyString& key, TimeNs now) {
  if (finished_) return;
  const Busy guard;
  if (key.empty()) {
    if (emptyReads_++ == 0) firstEmptyNs_ = now;
    lastEmptyNs_ = now;
  } else {
    closeEmptyRun();
    append(kKeyLine.word);
    append(" ");
    for (std::uint8_t i = 0; i < key.size; ++i) {
      if (i > 0) append(" ");
      appendNumber(key.bytes[i]);
    }
    appendTime(now);
    endLine();
    // A key is what a replay cannot guess: it goes out now, not at the next write-out.
    lastEventNs_ = now;
    writeOutNow(now);
    return;
  }
  noteTime(now);
}

void RecordingWriter::stickSampled(const StickReading& reading, TimeNs now) {
  if (finished_) return;
  const Busy guard;
  const StickReading latched = asLatched(reading);
  if (stickSamples_ > 0 && latched.counts != stick_.counts) closeStickRun();
  stick_ = latched;
  if (stickSamples_++ == 0) firstStickNs_ = now;
  noteTime(now);
}

void RecordingWriter::finish(RecordingEnd how, TimeNs now, int signal) {
  if (finished_) return;
  const Busy guard;
  appendEnd(how, now, signal);
  writeOut();
  finished_ = true;
  if (openWriter == this) openWriter = nullptr;
  if (const int closeFailure = fd_.close(); closeFailure != 0 && failure_ == 0) {
    failure_ = closeFailure;
  }
}

void RecordingWriter::appendEnd(RecordingEnd how, TimeNs now, int signal) {
  closeEmptyRun();
  closeStickRun();
  append(kEndLine.word);
  append(" ");
  append(endKindOf(how).word);
  if (how == RecordingEnd::signal) {
    append(" ");
    appendNumber(signal);
  }
  appendTime(now);
  endLine();
}

void RecordingWriter::noteTime(TimeNs now) {
  lastEventNs_ = now;
  if (now - lastFlushNs_ >= kFlushIntervalNs) writeOutNow(now);
}

void RecordingWriter::writeOutIfDue(TimeNs now) {
  if (finished_ || now - lastFlushNs_ < kFlushIntervalNs) return;
  const Busy guard;
  writeOutNow(now);
}

void RecordingWriter::writeOutEverything(TimeNs now) {
  if (finished_) return;
  const Busy guard;
  closeEmptyRun();
  closeStickRun();
  lastFlushNs_ = now;
  writeOut();
}

void RecordingWriter::writeOutNow(TimeNs now) {
  lastFlushNs_ = now;
  // A long run goes out too, split where it stands.
  if (emptyReads_ > 0 && now - firstEmptyNs_ >= kFlushIntervalNs) closeEmptyRun();
  if (stickSamples_ > 0 && now - firstStickNs_ >= kFlushIntervalNs) closeStickRun();
  writeOut();
}

void RecordingWriter::closeEmptyRun() {
  if (emptyReads_ == 0) return;
  append(kEmptyLine.word);
  append(" ");
  appendNumber(emptyReads_);
  appendTime(lastEmptyNs_);
  endLine();
  emptyReads_ = 0;
}

void RecordingWriter::closeStickRun() {
  if (stickSamples_ == 0) return;
  append(kStickLine.word);
  for (const int count : stick_.counts) {
    append(" ");
    if (count < 0) {
      append(kSilentAxisWord);
    } else {
      appendNumber(count);
    }
  }
  append(" ");
  appendNumber(stickSamples_);
  endLine();
  stickSamples_ = 0;
}

void RecordingWriter::append(std::string_view text) {
  // Every line is far shorter than the buffer: one that would not fit waits for a write-out.
  if (building_ == committed_ && building_ + kLongestLine > buffer_.size()) writeOut();
  const std::size_t room = buffer_.size() - building_;
  const std::size_t length = std::min(room, text.size());
  std::memcpy(buffer_.data() + building_, text.data(), length);
  building_ += length;
}

void RecordingWriter::appendNumber(std::int64_t value) {
  char digits[24];
  std::size_t count = 0;
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  do {
    digits[sizeof digits - 1 - count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) digits[sizeof digits - 1 - count++] = '-';
  append(std::string_view(digits + sizeof digits - count, count));
}

void RecordingWriter::appendTime(TimeNs now) {
  const std::int64_t ms = std::max(wholeMs(now - originNs_), lastTimeMs_);
  append(" +");
  appendNumber(ms - lastTimeMs_);
  lastTimeMs_ = ms;
}

void RecordingWriter::endLine() {
  append("\n");
  handlerFence();
  committed_ = building_;
}

void RecordingWriter::writeOut() {
  if (!fd_ || failure_ != 0) {
    committed_ = building_ = 0;
    return;
  }
  if (!writeCommitted()) {
    // A full disk, say: the recording stops and the game goes on.
    failure_ = errno != 0 ? errno : -1;
    committed_ = building_ = 0;
    return;
  }
  const std::size_t open = building_ - committed_;
  std::memmove(buffer_.data(), buffer_.data() + committed_, open);
  committed_ = 0;
  building_ = open;
}

bool RecordingWriter::writeCommitted() {
  std::size_t written = 0;
  while (written < committed_) {
    const ssize_t count = ::write(fd_.get(), buffer_.data() + written, committed_ - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = 0;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

int RecordingWriter::finishFromSignalHandler(int signal) {
  RecordingWriter* writer = openWriter;
  if (writer == nullptr || !writer->fd_) return 0;
  if (writer->failure_ != 0) return writer->failure_;
  const int savedErrno = errno;
  if (busy == 0) {
    writer->appendEnd(RecordingEnd::signal, writer->lastEventNs_, signal);
  } else {
    writer->building_ = writer->committed_;  // the line being built is dropped
  }
  if (writer->failure_ == 0 && !writer->writeCommitted())
    writer->failure_ = errno != 0 ? errno : -1;
  openWriter = nullptr;
  (void)writer->fd_.release();  // the process ends now; the kernel closes the file
  errno = savedErrno;
  return writer->failure_;
}

}  // namespace glix
