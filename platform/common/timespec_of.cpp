/*
 * Splits nanoseconds into whole seconds and the rest: 2,500,000,000 gives 2 and 500,000,000.
 */
#include "platform/common/timespec_of.h"

namespace glix {

timespec timespecOf(TimeNs duration) {
  constexpr TimeNs kNsPerSecond = 1'000'000'000;
  return {static_cast<time_t>(duration / kNsPerSecond), static_cast<long>(duration % kNsPerSecond)};
}

}  // namespace glix
