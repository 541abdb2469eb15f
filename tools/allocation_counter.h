#pragma once

namespace glix::sim {

// Allocations made through operator new since the program started.
long allocationCount();

}  // namespace glix::sim
