#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/input.h"
#include "console/units.h"

namespace glix {

// The first line of every recording: the format and its version.
inline constexpr std::string_view kRecordingMagic = "glix-recording";
inline constexpr int kRecordingVersion = 1;

// How a recorded program run ended, as its last line says.
enum class RecordingEnd : std::uint8_t {
  quit,     // the player quit at the end screen
  error,    // a run-time error of the console ended it
  closed,   // the window was closed
  signal,   // a signal ended it (Ctrl+C, SIGTERM, SIGHUP...)
  failure,  // the host failed (the terminal went away, say)
};

// Writes what the game reads from outside, as it reads it, to a file descriptor. The format
// (one line per event or run):
//
//   glix-recording 1
//   wait-count-us 1000
//   empty 57 +1230      57 key reads that found no key, the last 1230 ms after the line
//                       with a time before it
//   key 49 +310         a key read that gave the one byte 49 ("1")
//   key 0 77 +95        a key read that gave 0 and the scan code 77 (the right arrow)
//   stick 12 200 - - 40 40 joystick samples with these four axis counts ("-": no answer)
//   end quit +2000      how the program ended: quit, error, closed, signal N or failure
//
// The key lines and the stick lines are two streams, each in the order of its reads; a
// line is written when its run ends. Times are on the game's clock, in whole milliseconds
// since the recording started, and only on the key lines: they say how long the player
// took at a prompt, which the replay waits out again.
//
// Once a second of the game's clock everything is written with write(2), and a run open for
// a second or more is closed there too, so that at most the last two seconds are lost
// however the process dies; the short runs of busy play are not split. The lines
// are kept in a fixed buffer so that a signal handler can still finish the file.
class RecordingWriter {
 public:
  // Writes to `fd`, which it closes at the end; `waitCountNs` goes into the header.
  RecordingWriter(int fd, TimeNs waitCountNs);
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Times count from `origin` on: the moment the console starts.
  void startClock(TimeNs origin) { originNs_ = lastFlushNs_ = origin; }

  void keyRead(const KeyString& key, TimeNs now);
  void stickSampled(const StickReading& reading, TimeNs now);

  // Writes the runs still open and the end line, then everything to the file. Later calls
  // and events change nothing.
  void finish(RecordingEnd how, TimeNs now, int signal = 0);

  // Empty while the file takes everything; else why the recording stopped.
  const std::string& failure() const { return failure_; }
  bool finished() const { return finished_; }

  // For a signal handler: finishes the open writer as ended by `signal`, with nothing but
  // write(2); when the signal came in the middle of a recorded event, writes only the
  // complete lines. Does nothing when no writer is open.
  static void finishFromSignalHandler(int signal);

 private:
  static constexpr std::size_t kBufferBytes = 16 * 1024;
  static constexpr TimeNs kFlushIntervalNs = 1000 * kNsPerMs;
  static constexpr std::size_t kLongestLine = 96;

  void noteTime(TimeNs now);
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

  int fd_;
  bool finished_ = false;
  std::string failure_;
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

// The text of the end line's reason, as the replay tells it: "Q at the end screen"...
std::string describeEnd(RecordingEnd how, int signal);

}  // namespace glix
