#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "platform/common/fault_signals.h"

namespace glix {
namespace {

void sayLastWords(int signal) {
  constexpr char kWords[] = "last words for a fault\n";
  (void)!::write(STDERR_FILENO, kWords, sizeof kWords - 1);
  (void)signal;
}

// Whichever host plays, a fault says the program's last words once and then ends the process
// by its own signal, as it would have ended without them.
TEST(FaultGuardDeathTest, AFaultSaysTheLastWordsAndEndsByItsSignal) {
  for (const int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
    EXPECT_EXIT(
        {
          const FaultGuard guard(sayLastWords);
          (void)std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "^last words for a fault\n$")
        << "signal " << signal;
  }
}

}  // namespace
}  // namespace glix
