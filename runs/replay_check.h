#pragma once

#include <optional>

#include "console/host_loop/headless_host.h"
#include "console/machine/console.h"
#include "console/recording/replay.h"
#include "game/game.h"

namespace glix {

// The game set to replay a recording on a virtual clock: run its phases, then ask `input`
// what was left unread.
struct VirtualReplay {
  explicit VirtualReplay(const Recording& recording) : input(recording, host) {
    console.replayFrom(&input);
  }
  HeadlessHost host;
  Console console{host};
  ReplayInput input;
  Game game{console};
};

// Plays the whole recording on a virtual clock, as fast as the game's own work allows, and
// says where it cannot have been made: an input the game reads otherwise, or input left
// over when the program ends. A recording that passes replays to its end on every host.
std::optional<RecordingError> checkRecording(const Recording& recording);

}  // namespace glix
