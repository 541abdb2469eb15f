// Replaces the global operator new of the benchmark binary with one that counts, so that a
// benchmark can report what its loop allocates. Kept in its own file so that no caller sees
// the allocator and the deallocator inlined side by side.
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace glix::bench {
long allocationCount() {
  return allocations.load(std::memory_order_relaxed);
}
}  // namespace glix::bench
