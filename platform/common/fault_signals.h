#pragma once

#include <array>
#include <csignal>

namespace glix {

// The signals of a fault in the program itself: they belong to the thread that caused them
// and cannot wait for a safe moment.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                             SIGILL,  SIGSYS,  SIGTRAP};

// What a host's fault handler does, after giving back what it holds and before the process
// ends by the signal: the program's own last words (finishing the open recording), which the
// hosts cannot know. It must be safe in a signal handler.
void setFaultCleanup(void (*cleanup)(int signal));
void runFaultCleanup(int signal);

}  // namespace glix
