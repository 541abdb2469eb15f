#pragma once

#include <optional>

#include "console/replay.h"

namespace glix {

// Plays the whole recording on a virtual clock, as fast as the game's own work allows, and
// says where it cannot have been made: an input the game reads otherwise, or input left
// over when the program ends. A recording that passes replays to its end on every host.
std::optional<RecordingError> checkRecording(const Recording& recording);

}  // namespace glix
