#pragma once

#include <string>

#include "console/recording/replay.h"

namespace glix::bench {

// Plays one whole game through all eleven rooms, the worm finding its way to each mushroom
// and exit, records it to `path` and returns the recording, with the highest room reached.
glix::Recording recordWholeGame(const std::string& path, int& roomReached);

}  // namespace glix::bench
