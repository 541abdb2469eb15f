#pragma once

#include <string>

namespace glix::app {

// In the window nothing else catches the signals that end the program from outside
// (Ctrl+C or SIGTERM from the shell, SIGHUP when it goes away): from now on they finish the
// open recording before they end the process as they would have. A recording at `path` that
// stopped early (a full disk) is reported on standard error first, as on every other way out.
void finishRecordingOnSignals(const std::string& path);

}  // namespace glix::app
