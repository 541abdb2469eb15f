/*
 * Maps the ways a recorded run can end to their words and descriptions and back, by scanning the
 * kEndKinds table, and builds the replay's closing messages from the same rows.
 */
#include "console/recording/recording_format.h"

#include <csignal>
#include <cstring>

namespace glix {

const EndKind& endKindOf(RecordingEnd how) {
  for (const EndKind& kind : kEndKinds) {
    if (kind.how == how) return kind;
  }
  return kEndKinds[0];  // every value of the enum is in the table
}

// The match is exact. The result points into the constant table, so it stays valid and is not
// freed.
const EndKind* endKindNamed(std::string_view word) {
  for (const EndKind& kind : kEndKinds) {
    if (kind.word == word) return &kind;
  }
  return nullptr;
}

std::string endKindChoices() {
  std::string choices;
  const std::size_t count = std::size(kEndKinds);
  for (std::size_t i = 0; i < count; ++i) {
    // The separator goes before each word but the first, so three rows would read "a, b or c".
    if (i > 0) choices += i + 1 == count ? " or " : ", ";
    choices += kEndKinds[i].word;
    if (kEndKinds[i].how == RecordingEnd::signal) choices += " N";
  }
  return choices;
}

std::string describeEnd(RecordingEnd how, int signal) {
  std::string text(endKindOf(how).description);
  if (how != RecordingEnd::signal) return text;
#ifdef __GLIBC__
  // The abbreviation comes without its prefix, "INT" for 2, and is null for an unknown number,
  // which then stands alone.
  const char* name = sigabbrev_np(signal);
#else
  const char* name = nullptr;  // only glibc names signals; the number says it all the same
#endif
  return text + " " + std::to_string(signal) +
         (name != nullptr ? " (SIG" + std::string(name) + ")" : "");
}

std::string describeCutLine(int line) {
  return "the recording stops here: line " + std::to_string(line) +
         " is cut off in the middle, as a full disk or a program killed while it wrote "
         "leaves it";
}

}  // namespace glix
