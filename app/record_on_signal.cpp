#include "app/record_on_signal.h"

#include <csignal>

#include "console/recording.h"

namespace glix::app {

namespace {

void finishAndEnd(int signal) {
  RecordingWriter::finishFromSignalHandler(signal);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  (void)sigaction(signal, &action, nullptr);
  (void)std::raise(signal);
}

}  // namespace

void finishRecordingOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    // A signal that whoever started the game ignores stays ignored.
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = finishAndEnd;
    sigfillset(&action.sa_mask);
    (void)sigaction(signal, &action, nullptr);
  }
}

}  // namespace glix::app
