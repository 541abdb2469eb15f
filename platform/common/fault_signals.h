#pragma once

#include <array>
#include <csignal>

namespace glix {

// The signals of a fault in the program itself: they belong to the thread that caused them
// and cannot wait for a safe moment.
inline constexpr std::array kFaultSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                             SIGILL,  SIGSYS,  SIGTRAP};

}  // namespace glix
