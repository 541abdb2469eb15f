#pragma once

namespace glix::sim {

// Allocations made through operator new since the program started.
long allocationCount();
// Allocations made through operator new and not yet given back.
long liveAllocationCount();

}  // namespace glix::sim
