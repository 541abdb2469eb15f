/*
 * Turns wait counts into a deadline on the host's clock.
 */
#include "console/timing.h"

#include <cmath>

namespace glix {

void Timing::waitCounts(float n) {
  // Negated so that NaN also returns here, before the cast.
  if (!(n >= 1.0f)) return;
  const auto counts = static_cast<TimeNs>(std::floor(static_cast<double>(n)));
  sleepUntil(host_.now() + counts * waitCountNs_);
}

void Timing::sleepUntil(TimeNs deadline) { glix::sleepUntil(host_, deadline); }

}  // namespace glix
