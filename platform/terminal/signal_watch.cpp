#include "platform/terminal/signal_watch.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include "platform/terminal/terminal_session.h"

namespace glix {

namespace {

volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t endRequested = 0;

constexpr std::array kNotedSignals = {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM,
                                      SIGHUP,   SIGINT,  SIGQUIT};
constexpr std::array kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// A stack of its own, so that a stack overflow can still give the terminal back.
alignas(16) char alternateStack[64 * 1024];

void noteSignal(int signal) {
  switch (signal) {
    case SIGWINCH: resized = 1; break;
    case SIGTSTP: stopRequested = 1; break;
    case SIGCONT: continued = 1; break;
    default: endRequested = signal; break;
  }
}

void fatalSignal(int signal) {
  TerminalSession::restoreFromSignalHandler();
  // Raised again with the default action, it ends the process once this handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigfillset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

bool take(volatile std::sig_atomic_t& flag) {
  const bool came = flag != 0;
  flag = 0;
  return came;
}

}  // namespace

SignalWatch::SignalWatch() {
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  for (const int signal : kFatalSignals) install(signal, fatalSignal, SA_ONSTACK);

  sigset_t noted;
  sigemptyset(&noted);
  for (const int signal : kNotedSignals) {
    sigaddset(&noted, signal);
    install(signal, noteSignal, 0);
  }
  pthread_sigmask(SIG_BLOCK, &noted, &savedMask_);
  waitMask_ = savedMask_;
  for (const int signal : kNotedSignals) sigdelset(&waitMask_, signal);
}

SignalWatch::~SignalWatch() {
  for (const int signal : kNotedSignals) std::signal(signal, SIG_DFL);
  for (const int signal : kFatalSignals) std::signal(signal, SIG_DFL);
  pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}

bool SignalWatch::takeResize() { return take(resized); }
bool SignalWatch::takeStop() { return take(stopRequested); }
bool SignalWatch::takeContinue() { return take(continued); }

int SignalWatch::takeEnd() {
  const int signal = endRequested;
  endRequested = 0;
  return signal;
}

void SignalWatch::stopProcess() {
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // Unblocked, the raised signal is taken before raise returns: the process stops there.
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  install(SIGTSTP, noteSignal, 0);
}

void endBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace glix
