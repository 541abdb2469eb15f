#pragma once

#include <cstdint>

namespace glix {

// Wide enough for exact time conversions of the longest tone.
__extension__ typedef __int128 Int128;

// Time on the one clock of the program, in nanoseconds since the clock started.
using TimeNs = std::int64_t;

// The PC timer's input clock: every tone and tick length derives from it.
inline constexpr std::int64_t kTimerHz = 1193182;
// One clock tick is 65536 timer periods (about 54.925 ms, 18.2 a second).
inline constexpr std::int64_t kTimerPeriodsPerClockTick = 65536;
// One fast tick is 2048 timer periods (about 1.7164 ms), a thirty-second of a clock tick.
inline constexpr std::int64_t kTimerPeriodsPerFastTick = 2048;
inline constexpr std::int64_t kFastTicksPerClockTick = 32;

// The first nanosecond after an origin at which `fastTicks` whole fast ticks have passed
// (rounded up, so that nsToWholeFastTicks of the result gives `fastTicks` back). 128-bit
// arithmetic keeps it exact for every tone length the queue accepts.
constexpr TimeNs fastTicksToNs(std::int64_t fastTicks) {
  const Int128 scaled = static_cast<Int128>(fastTicks) * kTimerPeriodsPerFastTick * 1'000'000'000;
  return static_cast<TimeNs>((scaled + kTimerHz - 1) / kTimerHz);
}

// Number of whole fast ticks that have passed `ns` nanoseconds after an origin.
constexpr std::int64_t nsToWholeFastTicks(TimeNs ns) {
  const Int128 scaled = static_cast<Int128>(ns) * kTimerHz;
  return static_cast<std::int64_t>(scaled /
                                   (static_cast<Int128>(kTimerPeriodsPerFastTick) * 1'000'000'000));
}

inline constexpr TimeNs kNsPerMs = 1'000'000;
inline constexpr TimeNs kNsPerUs = 1'000;

}  // namespace glix
