/*
 * Checks a table of speaker states against the step chosen for each. The time is part of the state
 * passed in, so no row needs a device or a real wait.
 */
#include "platform/audio/speaker_steps.h"

#include <gtest/gtest.h>

namespace glix {
namespace {

using std::chrono::milliseconds;

TEST(SpeakerSteps, TheDeviceSleepsWhileNothingSoundsAndWakesForTheNextTone) {
  const SpeakerView::Time now{milliseconds(10'000)};
  const SpeakerView::Time later = now + milliseconds(500);
  const SpeakerView::Time earlier = now - milliseconds(500);
  struct Case {
    const char* what;
    // A pause outranks a waiting tone: an open device closes, and a closed one waits for a change.
    bool open, paused, quiet;
    // With now at 10000 ms, a retryAt of 10000 already opens, while 10500 waits. For an open,
    // unpaused device, an awakeUntil of 9500 leaves `quiet` to choose between closing and looking
    // again.
    SpeakerView::Time awakeUntil, retryAt;
    SpeakerStep step;
  } cases[] = {
      {"asleep, a tone handed over", false, false, false, later, earlier, SpeakerStep::open},
      {"asleep, a tone, retry time now", false, false, false, later, now, SpeakerStep::open},
      {"asleep, a tone, the last open failed", false, false, false, later, later,
       SpeakerStep::waitUntilRetry},
      {"asleep, nothing to sound", false, false, true, earlier, earlier,
       SpeakerStep::waitForChange},
      {"asleep, its time up just now", false, false, true, now, earlier,
       SpeakerStep::waitForChange},
      {"asleep and paused, a tone waiting", false, true, false, later, earlier,
       SpeakerStep::waitForChange},
      {"open, sounding", true, false, false, later, earlier, SpeakerStep::waitUntilDone},
      {"open, quiet within its time", true, false, true, later, earlier,
       SpeakerStep::waitUntilDone},
      {"open, time up, quiet", true, false, true, earlier, earlier, SpeakerStep::close},
      {"open, time up, a late tone still sounds", true, false, false, earlier, earlier,
       SpeakerStep::lookAgainSoon},
      {"open and paused", true, true, false, later, earlier, SpeakerStep::close},
  };
  for (const Case& test : cases) {
    // Values go in by position, so swapping the two last times would still compile.
    const SpeakerView view{test.open, test.paused, test.quiet, now, test.awakeUntil, test.retryAt};
    EXPECT_EQ(nextSpeakerStep(view), test.step) << test.what;
  }
}

}  // namespace
}  // namespace glix
