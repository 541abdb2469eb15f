// Replaces the global operator new of the binary it is linked into (the tests and the
// benchmarks) with one that counts, so that they can show what a play tick allocates. Kept in its
// own file so that no caller sees the allocator and the deallocator inlined side by side.
#include "tools/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<long> releases{0};

void release(void* memory) {
  if (memory != nullptr) releases.fetch_add(1, std::memory_order_relaxed);
  std::free(memory);
}
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }

namespace glix::sim {
long allocationCount() { return allocations.load(std::memory_order_relaxed); }
long liveAllocationCount() {
  return allocations.load(std::memory_order_relaxed) - releases.load(std::memory_order_relaxed);
}
}  // namespace glix::sim
