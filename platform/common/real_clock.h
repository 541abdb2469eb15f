#pragma once

#include <chrono>

#include "console/machine/units.h"

namespace glix {

// The one real clock of a program run. The hosts and the audio thread read the same time, so
// a tone's start on the clock means the same moment to the game and to the speaker.
inline TimeNs realClockNow() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start)
      .count();
}

}  // namespace glix
