#include "platform/common/fault_signals.h"

#include <atomic>

namespace glix {

namespace {

// Lock-free, so that a handler reads it safely whenever the fault comes.
std::atomic<FaultGuard::LastWords> lastWordsSaid{nullptr};
static_assert(std::atomic<FaultGuard::LastWords>::is_always_lock_free);

alignas(16) char faultStack[64 * 1024];

void setAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  (void)sigaction(signal, &action, nullptr);
}

void onFault(int signal) {
  // A second fault on the way out ends the process by its default at once.
  if (const FaultGuard::LastWords words = lastWordsSaid.exchange(nullptr); words != nullptr) {
    words(signal);
  }
  // Raised again with the default action, it ends the process once this handler returns.
  setAction(signal, SIG_DFL, 0);
  (void)std::raise(signal);
}

}  // namespace

FaultGuard::FaultGuard(LastWords lastWords) {
  lastWordsSaid.store(lastWords);
  stack_t stack{};
  stack.ss_sp = faultStack;
  stack.ss_size = sizeof faultStack;
  // Without a stack of its own the handler still runs for every fault but a stack overflow.
  const int onStack = sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
  for (const int signal : kFaultSignals) setAction(signal, onFault, onStack);
}

FaultGuard::~FaultGuard() {
  for (const int signal : kFaultSignals) setAction(signal, SIG_DFL, 0);
  lastWordsSaid.store(nullptr);
}

}  // namespace glix
