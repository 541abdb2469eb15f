#pragma once

#include "app/options.h"

namespace glix::app {

// glix --replay FILE --video OUT: runs glix-video, from glix's own folder, in glix's place,
// so that glix itself never loads FFmpeg's libraries. Returns only when it cannot be run:
// the exit status, having said why (and which package brings it when it is not installed).
int runVideoProgram(const Options& options);

}  // namespace glix::app
