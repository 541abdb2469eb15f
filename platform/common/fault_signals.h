#pragma once

#include <array>
#include <csignal>

namespace glix {

// The signals of a fault in the program itself: they belong to the thread that caused them
// and cannot wait for a safe moment.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                             SIGILL,  SIGSYS,  SIGTRAP};

// The one way out on a fault, whichever host plays: armed by the program, once, before any
// host starts, with its last words (the terminal given back, the open recording finished),
// which must be safe in a signal handler. The process then ends by the signal as it would
// have. The handlers run on a stack of their own, so that a stack overflow gets there too.
// While it lives, no other part installs a handler for these signals.
class FaultGuard {
 public:
  using LastWords = void (*)(int signal);
  explicit FaultGuard(LastWords lastWords);
  ~FaultGuard();  // the defaults back
  FaultGuard(const FaultGuard&) = delete;
  FaultGuard& operator=(const FaultGuard&) = delete;
};

}  // namespace glix
