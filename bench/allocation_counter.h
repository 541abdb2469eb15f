#pragma once

namespace glix::bench {

// Allocations made through operator new since the program started.
long allocationCount();

}  // namespace glix::bench
