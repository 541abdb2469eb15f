#pragma once

#include <string>

#include "console/recording/recording.h"

namespace glix::app {

// Removes the file that `writer` wrote to at `path` when it holds nothing of a game: no game
// ran in it (the window or the terminal could not be had), or the disk took not a byte. Only
// a regular file goes: a device such as /dev/null, or what took the name meanwhile, stays.
// True when it was removed.
bool removeUnplayedRecording(const std::string& path, const RecordingWriter& writer);

}  // namespace glix::app
