#pragma once

#include <signal.h>

#include "platform/common/end_by_signal.h"

namespace glix {

// The signals the terminal host answers. Their handlers only note what came, and the host
// acts on it at its next wait: a resize redraws, a stop from outside (SIGTSTP, SIGTTIN,
// SIGTTOU) suspends, a continue redraws, and every signal that would end the process (SIGTERM,
// SIGINT, SIGPIPE, SIGUSR1, the real-time signals...) unwinds the program so the terminal is given
// back, and then ends it by that signal. The signals of a fault (SIGSEGV, SIGABRT, SIGSYS...)
// are the program's FaultGuard's (platform/common/fault_signals.h), whose last words give the
// terminal back.
//
// The noted signals are blocked while the game runs and let through only while the host
// waits in ppoll, so that none can slip in between a check and the sleep.
class SignalWatch {
 public:
  // Throws std::runtime_error, with every handler taken back, when a signal cannot be
  // caught or blocked.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The signal mask to wait with: the noted signals let through.
  const sigset_t* waitMask() const { return &waitMask_; }

  // Each returns whether the signal came since it was last asked, and forgets it.
  bool takeResize();
  bool takeContinue();
  // The stop signal that came since the last continue, or 0: a continue overtakes a stop
  // that was noted before it and not yet acted on.
  int takeStop();
  // The signal that asked the program to end, or 0.
  int takeEnd();

  // Stops the process by `signal` (a stop signal), as if it had not been caught, and returns
  // once it has been continued, with the watch in place again; true then. A continue that
  // came since the stop was taken has overtaken it: no stop, and true. False when the stop
  // did not happen (the system drops stop signals to a process group that no shell
  // controls any more).
  bool stopProcess(int signal);

 private:
  // Notes `signal` from now on; one that cannot be caught is an error when `required`,
  // and otherwise keeps its default.
  void watch(int signal, bool required);
  // Gives every caught signal its default action back.
  void release();

  sigset_t noted_{};
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

}  // namespace glix
