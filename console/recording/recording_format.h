#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glix {

// The words of a recording file and what they mean, in one place for the writer, the reader
// and their messages. A recording is one line per event or run:
//
//   glix-recording 1        the format and its version
//   wait-count-us 1000      the unit of delay the game ran with
//   empty 57 +1230          57 key reads that found no key, the last 1230 ms after the line
//                           with a time before it
//   key 49 +310             a key read that gave the one byte 49 ("1")
//   key 0 77 +95            a key read that gave 0 and the scan code 77 (the right arrow)
//   stick 12 200 - - 40     40 joystick samples with these four axis counts ("-": no answer)
//   end quit +2000          how the program ended: one of the end kinds below
//
// Blank lines and lines starting with "#" are notes. The key lines and the stick lines are
// two streams, each in the order of its reads. Times are whole milliseconds on the game's
// clock, and only on the key lines and the end line.

inline constexpr std::string_view kRecordingMagic = "glix-recording";
inline constexpr int kRecordingVersion = 1;
inline constexpr std::string_view kWaitCountWord = "wait-count-us";

// The kinds of line after the header.
struct LineKind {
  std::string_view word;
  std::string_view form;  // as a message shows it
};
inline constexpr LineKind kEmptyLine{"empty", "empty N +MS"};
inline constexpr LineKind kKeyLine{"key", "key B +MS"};
inline constexpr LineKind kStickLine{"stick", "stick X Y X2 Y2 N"};
inline constexpr LineKind kEndLine{"end", "end HOW +MS"};
inline constexpr LineKind kLineKinds[] = {kEmptyLine, kKeyLine, kStickLine, kEndLine};
inline constexpr std::string_view kSilentAxisWord = "-";

// How a recorded program run ended, as its end line says.
enum class RecordingEnd : std::uint8_t {
  quit,     // the player quit at the end screen
  error,    // a run-time error of the console ended it
  closed,   // the window was closed
  signal,   // a signal ended it (Ctrl+C, SIGTERM, SIGHUP...); the line gives its number
  failure,  // the host failed (the terminal went away, say)
};

struct EndKind {
  RecordingEnd how;
  std::string_view word;         // "end quit +MS"; a signal's number follows its word
  std::string_view description;  // as the replay tells it
};
inline constexpr EndKind kEndKinds[] = {
    {RecordingEnd::quit, "quit", "the player quit"},
    {RecordingEnd::error, "error", "a run-time error"},
    {RecordingEnd::closed, "closed", "the window was closed"},
    {RecordingEnd::signal, "signal", "signal"},
    {RecordingEnd::failure, "failure", "a failure of the host"},
};
inline constexpr int kHighestSignal = 64;

const EndKind& endKindOf(RecordingEnd how);
// The kind whose word is `word`, or null.
const EndKind* endKindNamed(std::string_view word);
// "quit, error, closed, signal N or failure", for messages.
std::string endKindChoices();

// The text of the end line's reason, as the replay tells it: "the player quit", "signal 2
// (SIGINT)".
std::string describeEnd(RecordingEnd how, int signal);

// How a replay tells where its recording stops without an end line.
inline constexpr std::string_view kNoEndLine = "the recording stops here, without an end line";
// ... and where its last line was cut off in the middle: a full disk or a program killed
// while it wrote leaves that.
std::string describeCutLine(int line);

}  // namespace glix
