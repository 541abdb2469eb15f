#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <ctime>
#include <vector>

#include "platform/terminal/signal_watch.h"

namespace glix::testing {
namespace {

// Lets the signals raised so far reach their handlers, as the host's wait does.
void letThrough(const SignalWatch& watch) {
  const timespec now{0, 0};
  (void)ppoll(nullptr, 0, &now, watch.waitMask());
}

// Each stop signal from outside asks for a stop of its own kind, and a continue that comes
// after a stop, before the host has acted on it, has overtaken it; a stop after a continue
// stands.
TEST(SignalWatch, AContinueOvertakesTheStopsBeforeIt) {
  struct Case {
    std::vector<int> signals;  // raised in this order, each let through before the next
    int stop;
    bool continued;
  };
  const Case cases[] = {
      {{SIGTSTP}, SIGTSTP, false},   {{SIGTTIN}, SIGTTIN, false},
      {{SIGTTOU}, SIGTTOU, false},   {{SIGTSTP, SIGCONT}, 0, true},
      {{SIGTTOU, SIGCONT}, 0, true}, {{SIGCONT, SIGTSTP}, SIGTSTP, true},
  };
  SignalWatch watch;
  for (const Case& c : cases) {
    for (const int signal : c.signals) {
      ASSERT_EQ(std::raise(signal), 0);
      letThrough(watch);
    }
    EXPECT_EQ(watch.takeStop(), c.stop)
        << "after " << c.signals.size() << " signals, first " << c.signals.front();
    EXPECT_EQ(watch.takeContinue(), c.continued);
  }
}

// A continue that is already waiting when the host comes to stop: the stop is skipped (were
// it not, this test would stay stopped), and the continue is taken in.
TEST(SignalWatch, AStopThatAContinueOvertookDoesNotStop) {
  SignalWatch watch;
  ASSERT_EQ(std::raise(SIGCONT), 0);  // blocked: it waits
  EXPECT_TRUE(watch.stopProcess(SIGTSTP));
  EXPECT_TRUE(watch.takeContinue());
  sigset_t pending;
  ASSERT_EQ(sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGCONT), 0) << "the continue still waits";
}

}  // namespace
}  // namespace glix::testing
