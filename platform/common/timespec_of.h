#pragma once

#include <ctime>

#include "console/machine/units.h"

namespace glix {

// A duration of the program's clock as the system's sleep and poll calls take it; for
// durations of zero or more.
timespec timespecOf(TimeNs duration);

}  // namespace glix
