#pragma once

namespace glix::app {

// In the window nothing else catches the signals that end the program from outside
// (Ctrl+C or SIGTERM from the shell, SIGHUP when it goes away): from now on they finish the
// open recording before they end the process as they would have.
void finishRecordingOnSignals();

}  // namespace glix::app
