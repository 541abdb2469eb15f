#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "console/command_line/file_descriptor.h"
#include "console/command_line/result.h"
#include "console/machine/host.h"
#include "console/machine/input.h"
#include "console/machine/input_log.h"
#include "console/machine/units.h"
#include "console/recording/recording_format.h"

namespace glix {

// Writes what the game reads from outside, as it reads it, to a file descriptor, in the
// format of recording_format.h. A line is written when its run ends.
//
// A key goes to the file with write(2) as soon as it is read, and everything does at the
// end. In between, an event that comes a second or more after the last write-out writes out
// again (closing a run open that long), so that busy play loses little however the process
// dies, and its short runs are not split. Nothing is written on a timer: a prompt that waits
// for a key has only its count of empty reads to add, which the key or the end writes out,
// so it sleeps until then and a killed program loses only the idle time after its last key.
// The lines are kept in a fixed buffer, and a failure as its errno, so that a signal
// handler can still finish the file without allocating.
class RecordingWriter final : public InputRecorder {
 public:
  // Writes to `fd`, which it closes at the end; `waitCountNs` goes into the header, which is
  // written at once.
  RecordingWriter(FileDescriptor fd, TimeNs waitCountNs);
  ~RecordingWriter() override;
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Times count from `origin` on: the moment the console starts.
  void startClock(TimeNs origin) { originNs_ = lastFlushNs_ = origin; }

  void keyRead(const KeyString& key, TimeNs now) override;
  void stickSampled(const StickReading& reading, TimeNs now) override;

  // Writes the runs still open and the end line, then everything to the file. Later calls
  // and events change nothing.
  void finish(RecordingEnd how, TimeNs now, int signal = 0);

  // Writes out, as an event at `now` would, when a write-out is due: for a console that
  // has just woken from a long wait in busy play (a delay, a full tone queue).
  void writeOutIfDue(TimeNs now) override;

  // Closes the runs open now and writes everything out: for a program that hands the file on
  // while the game waits at a prompt (the page posting a game from its end screen), so that
  // the file holds every read so far.
  void writeOutEverything(TimeNs now);

  // Empty while the file takes everything; else why the recording stopped.
  std::string failure() const;
  bool finished() const { return finished_; }

  // For a signal handler: finishes the open writer as ended by `signal`, with nothing but
  // write(2); when the signal came in the middle of a recorded event, writes only the
  // complete lines. Does nothing when no writer is open. Returns 0 when the file took
  // everything (or no writer was open), else the errno of why the recording stopped early
  // (-1 when the file took nothing without saying why), for failureText.
  static int finishFromSignalHandler(int signal);

 private:
  static constexpr std::size_t kBufferBytes = 16 * 1024;
  static constexpr TimeNs kFlushIntervalNs = 1000 * kNsPerMs;
  static constexpr std::size_t kLongestLine = 96;

  void noteTime(TimeNs now);
  void writeOutNow(TimeNs now);
  void append(std::string_view text);
  void appendNumber(std::int64_t value);
  void appendTime(TimeNs now);
  void endLine();
  void closeEmptyRun();
  void closeStickRun();
  void writeOut();
  // Writes the complete lines; false, with errno set, when the file takes no more.
  bool writeCommitted();
  void appendEnd(RecordingEnd how, TimeNs now, int signal);

  FileDescriptor fd_;
  bool finished_ = false;
  int failure_ = 0;  // the errno that stopped the recording, -1 for none given, 0 while none
  TimeNs originNs_ = 0;
  TimeNs lastFlushNs_ = 0;
  TimeNs lastEventNs_ = 0;
  std::int64_t lastTimeMs_ = 0;  // the time of the last key line written

  std::int64_t emptyReads_ = 0;  // the open run of empty key reads
  TimeNs firstEmptyNs_ = 0;
  TimeNs lastEmptyNs_ = 0;
  StickReading stick_;  // the open run of equal stick samples
  std::int64_t stickSamples_ = 0;
  TimeNs firstStickNs_ = 0;

  // [0, committed_) holds complete lines not yet written; a line being built lies beyond.
  std::array<char, kBufferBytes> buffer_{};
  volatile std::size_t committed_ = 0;
  std::size_t building_ = 0;
};

// Opens `path` for a recording, created or emptied, and gives its descriptor, or the message
// that says why not. A regular file or a device such as /dev/null; never a FIFO, which
// would block until someone reads it, nor the terminal, where the recording would be
// written over the game.
Result<FileDescriptor> createRecordingFile(const std::string& path);

// The system's text for an errno that stopped a recording; safe in a signal handler.
const char* failureText(int failure);

}  // namespace glix
