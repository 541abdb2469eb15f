#include "platform/terminal/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace glix {

namespace {

volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
// Counts the continues, so that a stop can tell whether one ended it.
volatile std::sig_atomic_t continues = 0;
volatile std::sig_atomic_t endRequested = 0;

// Every signal that ends the process by default and can come from outside: the program
// unwinds and then ends by it, so the terminal is given back on the way. SIGPIPE is among
// them: blocked, a write to a terminal that is gone fails with EPIPE instead of killing
// the process halfway through a frame, and the signal then ends the program at its next wait.
constexpr std::array kEndingSignals = {
    SIGTERM,   SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
    SIGUSR2,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,  // never raised by the kernel, but it ends a process all the same
#endif
};

void noteSignal(int signal) {
  switch (signal) {
    case SIGWINCH: resized = 1; break;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU: stopRequested = signal; break;
    case SIGCONT:
      // A stop noted before this continue is over before it was acted on.
      stopRequested = 0;
      continued = 1;
      continues = continues + 1;
      break;
    default: endRequested = signal; break;
  }
}

bool install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  return sigaction(signal, &action, nullptr) == 0;
}

bool ignored(int signal) {
  struct sigaction action {};
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

bool take(volatile std::sig_atomic_t& flag) {
  const bool came = flag != 0;
  flag = 0;
  return came;
}

std::string signalName(int signal) {
  const char* description = strsignal(signal);
  return "signal " + std::to_string(signal) +
         (description != nullptr ? " (" + std::string(description) + ")" : "");
}

[[noreturn]] void cannot(const std::string& what, int error) {
  throw std::runtime_error("cannot " + what + ": " + std::strerror(error));
}

// Says which signal sigaction refused, and why.
[[noreturn]] void refused(int signal) {
  const int error = errno;
  cannot("catch " + signalName(signal), error);
}

}  // namespace

SignalWatch::SignalWatch() {
  sigemptyset(&noted_);
  try {
    watch(SIGWINCH, true);
    watch(SIGCONT, true);
    // A stop or an end that whoever started the game chose to ignore (nohup, a shell
    // without job control) stays ignored. Noted and blocked, SIGTTOU also no longer stops
    // the game halfway through giving the terminal back from the background.
    for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
      if (!ignored(signal)) watch(signal, true);
    }
    for (const int signal : kEndingSignals) {
      if (!ignored(signal)) watch(signal, true);
    }
    // A debugger or checker may keep a real-time signal for itself: that one keeps its
    // default.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
      if (!ignored(signal)) watch(signal, false);
    }
    if (const int error = pthread_sigmask(SIG_BLOCK, &noted_, &savedMask_); error != 0) {
      cannot("block signals", error);
    }
  } catch (...) {
    release();
    throw;
  }
  waitMask_ = savedMask_;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&noted_, signal) == 1) sigdelset(&waitMask_, signal);
  }
}

SignalWatch::~SignalWatch() {
  release();
  (void)pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

void SignalWatch::watch(int signal, bool required) {
  if (!install(signal, noteSignal, 0)) {
    if (required) refused(signal);
    return;
  }
  sigaddset(&noted_, signal);
}

void SignalWatch::release() {
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&noted_, signal) == 1) {
      (void)install(signal, SIG_DFL, 0);
    }
  }
}

bool SignalWatch::takeResize() { return take(resized); }
bool SignalWatch::takeContinue() { return take(continued); }

int SignalWatch::takeStop() {
  const int signal = stopRequested;
  stopRequested = 0;
  return signal;
}

int SignalWatch::takeEnd() {
  const int signal = endRequested;
  endRequested = 0;
  return signal;
}

bool SignalWatch::stopProcess(int signal) {
  sigset_t resume;
  sigemptyset(&resume);
  sigaddset(&resume, SIGCONT);
  sigset_t pending;
  // The signals are blocked since the stop was taken: a continue since then waits here. It is
  // taken in at once, so that a stop asked for after it is not skipped for it too.
  if (sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1) {
    (void)pthread_sigmask(SIG_UNBLOCK, &resume, nullptr);
    (void)pthread_sigmask(SIG_BLOCK, &resume, nullptr);
    return true;
  }
  sigset_t stop = resume;
  sigaddset(&stop, signal);
  const std::sig_atomic_t before = continues;
  // Unblocked with its default action, the raised signal is taken before raise returns: the
  // process stops there, and the continue's handler runs as soon as it goes on. Should a
  // step fail, the game simply goes on unstopped.
  bool stopped = false;
  if (install(signal, SIG_DFL, 0) && pthread_sigmask(SIG_UNBLOCK, &stop, nullptr) == 0) {
    (void)std::raise(signal);
    (void)pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    stopped = continues != before;
  }
  (void)install(signal, noteSignal, 0);
  return stopped;
}

}  // namespace glix
