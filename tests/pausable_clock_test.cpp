/*
 * Drives a PausableClock from a source variable set by hand, and checks that paused time is left
 * out of its readings.
 */
#include "console/host_loop/pausable_clock.h"

#include <gtest/gtest.h>

namespace glix::testing {
namespace {

TEST(PausableClock, StandsStillWhilePausedAndGoesOnWithoutCatchingUp) {
  TimeNs source = 0;
  PausableClock clock([&source] { return source; });
  struct Step {
    TimeNs sourceAt;
    char action;  // 'p' pause, 'r' resume, '-' only read
    TimeNs expected;
    bool paused;
  };
  // The pause from 150 to 1000 takes out 850, so 1010 reads 160; pausing again at 950 or resuming
  // again at 1010 changes nothing. The pause from 2000 to 5000 takes out 3000 more, so 5001 reads
  // 1151.
  const Step steps[] = {
      {0, '-', 0, false},       {100, '-', 100, false},   {150, 'p', 150, true},
      {900, '-', 150, true},    {950, 'p', 150, true},    {1000, 'r', 150, false},
      {1010, '-', 160, false},  {1010, 'r', 160, false},  {2000, 'p', 1150, true},
      {5000, 'r', 1150, false}, {5001, '-', 1151, false},
  };
  for (const Step& step : steps) {
    source = step.sourceAt;
    if (step.action == 'p') clock.pause();
    if (step.action == 'r') clock.resume();
    EXPECT_EQ(clock.now(), step.expected) << "at source time " << step.sourceAt;
    EXPECT_EQ(clock.paused(), step.paused) << "at source time " << step.sourceAt;
  }
}

TEST(PausableClock, APauseAtTheSourcesFirstMomentHoldsZero) {
  TimeNs source = 0;
  PausableClock clock([&source] { return source; });
  // Zero is a real held time here, not a mark for "not paused".
  clock.pause();
  source = 7'000;
  EXPECT_TRUE(clock.paused());
  EXPECT_EQ(clock.now(), 0);
  clock.resume();
  source = 7'005;
  EXPECT_EQ(clock.now(), 5);
}

}  // namespace
}  // namespace glix::testing
