#pragma once

#include <signal.h>

namespace glix {

// The signals the terminal host answers. Their handlers only note what came, and the host
// acts on it at its next wait: a resize redraws, a stop from outside suspends, a continue
// redraws, and every signal that would end the process (SIGTERM, SIGINT, SIGPIPE, SIGUSR1,
// the real-time signals...) unwinds the program so the terminal is given back, and then
// ends it by that signal. The signals of a fault (SIGSEGV, SIGABRT, SIGSYS...) give the
// terminal back in their handler and then end the process as they would have.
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
  bool takeStop();
  bool takeContinue();
  // The signal that asked the program to end, or 0.
  int takeEnd();

  // Stops the process by SIGTSTP, as if it had not been caught, and returns once it has been
  // continued, with the watch in place again.
  void stopProcess();

 private:
  // Notes `signal` from now on; one that cannot be caught is an error when `required`,
  // and otherwise keeps its default.
  void watch(int signal, bool required);
  // Gives every caught signal its default action back.
  void release();

  sigset_t noted_{};
  sigset_t fatal_{};
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

// Ends the process by `signal` with its default action, as if it had never been caught.
[[noreturn]] void endBySignal(int signal);

}  // namespace glix
