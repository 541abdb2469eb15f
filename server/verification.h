#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "console/machine/units.h"
#include "server/board_entry.h"

namespace glix::server {

// How much one recording may cost to prove.
struct VerificationLimits {
  TimeNs longestRunNs = 2LL * 60 * 60 * 1'000'000'000;  // the recorded program run's length
  // Reads of the keys and the stick, all told: what bounds the replay's work, since a run of
  // reads takes one line however many it counts.
  std::int64_t mostReads = 20'000'000;
};

// Why a recording cannot go on the board, in words for the poster.
struct Refusal {
  std::string message;
};

// Reads the recording and plays it through on a virtual clock, as glix --replay checks it:
// what the best of its games that reached the end screen proves, or why none can rank.
std::variant<ProvenFacts, Refusal> verifyRecording(std::string_view text,
                                                   const VerificationLimits& limits);

}  // namespace glix::server
