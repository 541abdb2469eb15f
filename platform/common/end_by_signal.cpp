/*
 * Resets the signal's action before unblocking it, so a pending one cannot reach an old handler;
 * _Exit covers a signal whose default spares the process.
 */
#include "platform/common/end_by_signal.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>

namespace glix {

void endBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  (void)sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  (void)pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  (void)std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace glix
