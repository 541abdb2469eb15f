#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

#include "console/command_line/file_descriptor.h"
#include "console/recording/recording.h"
#include "runs/run_game.h"

namespace glix::testing {

// A run of `host` whose every read goes into a new file at `path` (created or emptied, with
// `mode`) at the standard unit of delay, as glix --record writes one.
struct RecordedRun {
  RecordedRun(Host& host, const std::string& path, mode_t mode)
      : writer(FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode)),
               kDefaultWaitCountNs),
        run(host, RunDescription{.recorder = &writer}) {}

  RecordingWriter writer;
  GameRun run;
};

}  // namespace glix::testing
