#include "console/machine/timing.h"

#include <cmath>
#include <limits>

namespace glix {

void Timing::waitCounts(float n) {
  if (!(n >= 1.0f)) return;  // NaN too
  // A wait past the end of the clock lasts for ever: the deadline saturates, never wraps.
  constexpr TimeNs kNever = std::numeric_limits<TimeNs>::max();
  constexpr double kCountsBeyondAnyClock = 0x1p62;
  const double counts = std::floor(static_cast<double>(n));
  const TimeNs now = host_.now();
  TimeNs deadline = kNever;
  if (counts < kCountsBeyondAnyClock) {
    const Int128 length = static_cast<Int128>(static_cast<TimeNs>(counts)) * waitCountNs_;
    if (length < static_cast<Int128>(kNever - now)) deadline = now + static_cast<TimeNs>(length);
  }
  sleepUntil(deadline);
}

void Timing::sleepUntil(TimeNs deadline) { glix::sleepUntil(host_, deadline); }

}  // namespace glix
