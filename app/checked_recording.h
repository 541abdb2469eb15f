#pragma once

#include <string>
#include <variant>

#include "console/recording/replay.h"

namespace glix::app {

// Reads the recording at `path` and plays it through once on a virtual clock, so that a
// replay is refused before anything is shown. Gives the recording, or what is wrong with
// it (with the path and line number where there is one), for the program to print after
// its own name.
std::variant<Recording, std::string> readCheckedRecording(const std::string& path);

}  // namespace glix::app
