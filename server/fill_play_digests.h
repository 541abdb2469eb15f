#pragma once

#include <ostream>

#include "server/board_store.h"
#include "server/verification.h"

namespace glix::server {

// Gives every game posted before plays had digests its play's digest, proving its recording
// again, the earliest post first. A later game found to be the same play as an earlier one
// keeps none and, unless hidden, is named on `notes` for the operator, who may hide it: the board
// shows what it showed before. Returns how many games were given a digest.
int fillPlayDigests(BoardStore& store, const VerificationLimits& limits, std::ostream& notes);

}  // namespace glix::server
