#pragma once

#include <signal.h>

namespace glix {

// The signals the terminal host answers. Their handlers only note what came, and the host
// acts on it at its next wait: a resize redraws, a stop from outside suspends, a continue
// redraws, and a request to end unwinds the program so the terminal is given back. The
// fatal signals give the terminal back in their handler and then end the process as they
// would have.
//
// The noted signals are blocked while the game runs and let through only while the host
// waits in ppoll, so that none can slip in between a check and the sleep.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The signal mask to wait with: the noted signals let through.
  const sigset_t* waitMask() const { return &waitMask_; }

  // Each returns whether the signal came since it was last asked, and forgets it.
  bool takeResize();
  bool takeStop();
  bool takeContinue();
  // The signal that asked the program to end (SIGTERM, SIGHUP, SIGINT, SIGQUIT), or 0.
  int takeEnd();

  // Stops the process by SIGTSTP, as if it had not been caught, and returns once it has been
  // continued, with the watch in place again.
  void stopProcess();

 private:
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

// Ends the process by `signal` with its default action, as if it had never been caught.
[[noreturn]] void endBySignal(int signal);

}  // namespace glix
