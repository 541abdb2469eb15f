#include "platform/common/fault_signals.h"

#include <atomic>

namespace glix {

namespace {

// Lock-free, so that a handler reads it safely whenever the fault comes.
std::atomic<void (*)(int)> faultCleanup{nullptr};
static_assert(std::atomic<void (*)(int)>::is_always_lock_free);

}  // namespace

void setFaultCleanup(void (*cleanup)(int signal)) { faultCleanup.store(cleanup); }

void runFaultCleanup(int signal) {
  if (auto* cleanup = faultCleanup.load(); cleanup != nullptr) cleanup(signal);
}

}  // namespace glix
