#include "app/record_on_signal.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "console/command_line/text_lines.h"
#include "console/recording/recording.h"

namespace glix::app {

namespace {

// "glix: the recording stopped early: PATH: ", made before any handler can run, so that the
// handler only writes.
std::string stoppedEarly;

void say(const char* text) { (void)!::write(STDERR_FILENO, text, std::strlen(text)); }

void finishAndEnd(int signal) {
  if (const int failure = RecordingWriter::finishFromSignalHandler(signal); failure != 0) {
    say(stoppedEarly.c_str());
    say(failureText(failure));
    say("\n");
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  (void)sigaction(signal, &action, nullptr);
  (void)std::raise(signal);
}

}  // namespace

void finishRecordingOnSignals(const std::string& path) {
  stoppedEarly = "glix: the recording stopped early: " + shown(path) + ": ";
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
