#pragma once

#include <chrono>
#include <string>

namespace glix {

// Whether the X display that DISPLAY names answers within `limit`. A display that takes the
// connection and then says nothing (a stale SSH forwarding) would hold SDL's start, and the
// program with it, for good; asked here first, on a thread of its own that is left behind
// when the time is up. Empty when it answers or nothing is named (SDL may still find another
// display); otherwise why not, in words for the player: the system's error when the program
// has no file descriptor left, rather than a display that "does not answer".
std::string whyNoDisplayAnswers(std::chrono::milliseconds limit);

// The system's error when the program has no file descriptors to spare for a window (SDL
// needs a few: connections to the display, its own waits), else empty.
std::string descriptorShortage();

}  // namespace glix
