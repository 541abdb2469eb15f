#pragma once

#include <optional>
#include <vector>

#include "tools/sim_script.h"

namespace glix::sim {

// Reads and parses the recording of every `replay` line, so that a bad file is refused
// before the game starts: the error names the script's line, the file and its line.
std::optional<ScriptError> loadRecordings(std::vector<ScriptLine>& script);

}  // namespace glix::sim
