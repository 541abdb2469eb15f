// A recording from outside must be refused with a line number, or replay without a fault:
// each input is read as a recording and, when it is one and short enough to play in a
// moment, played through on the virtual clock.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "console/recording/replay.h"
#include "runs/replay_check.h"

namespace {

// Reads beyond this take the fuzzer too long to play; the reader alone still sees them.
constexpr std::int64_t kMostReadsPlayed = 20'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = glix::parseRecording(text);
  if (const auto* error = std::get_if<glix::RecordingError>(&parsed)) {
    if (error->line < 1 || error->message.empty()) std::abort();
    return 0;
  }
  const glix::Recording& recording = std::get<glix::Recording>(parsed);
  std::int64_t reads = 0;
  for (const auto& run : recording.keys) {
    if (run.key.size > 2 || run.reads < 1) std::abort();
    reads += run.reads;
  }
  for (const auto& run : recording.sticks) reads += run.samples;
  if (reads > kMostReadsPlayed) return 0;
  if (const auto error = glix::checkRecording(recording); error && error->line < 1) std::abort();
  return 0;
}
