// The game's speaker while the real one opens on another thread: what was played, paused and
// stopped meanwhile reaches the speaker once it is there, in order, and nothing twice.
#include "app/speaker_until_open.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "console/host_loop/headless_host.h"

namespace glix::testing {
namespace {

using app::SpeakerUntilOpen;

ScheduledTone tone(TimeNs startNs) { return ScheduledTone{1193, 9, startNs}; }

std::vector<TimeNs> starts(const ToneLog& log) {
  std::vector<TimeNs> result;
  for (const ScheduledTone& played : log.tones) result.push_back(played.startNs);
  return result;
}

TEST(SpeakerUntilOpen, HandsOverWhatCameBeforeItOpenedThenPassesEverythingOn) {
  struct Case {
    const char* name;
    void (*before)(SpeakerUntilOpen&);
    std::vector<TimeNs> handedOver;
    bool paused;
  };
  const std::vector<Case> cases{
      {"tones",
       [](SpeakerUntilOpen& s) {
         s.play(tone(1));
         s.play(tone(2));
       },
       {1, 2},
       false},
      {"a stop drops what waits",
       [](SpeakerUntilOpen& s) {
         s.play(tone(1));
         s.stopAll();
         s.play(tone(3));
       },
       {3},
       false},
      {"paused",
       [](SpeakerUntilOpen& s) {
         s.play(tone(1));
         s.setPaused(true);
       },
       {1},
       true},
      {"paused and gone on",
       [](SpeakerUntilOpen& s) {
         s.setPaused(true);
         s.setPaused(false);
       },
       {},
       false},
  };
  for (const Case& c : cases) {
    SpeakerUntilOpen speaker;
    c.before(speaker);
    ToneLog log;
    speaker.attach(log);
    EXPECT_EQ(starts(log), c.handedOver) << c.name;
    EXPECT_EQ(log.paused, c.paused) << c.name;
    EXPECT_EQ(log.stops, 0) << c.name << ": a stop before it opened is no stop of the speaker's";
    speaker.play(tone(10));
    speaker.stopAll();
    speaker.setPaused(!c.paused);
    EXPECT_EQ(starts(log).back(), 10) << c.name;
    EXPECT_EQ(log.stops, 1) << c.name;
    EXPECT_EQ(log.paused, !c.paused) << c.name;
  }
}

TEST(SpeakerUntilOpen, KeepsTheNewestWhenMoreWaitThanItHolds) {
  SpeakerUntilOpen speaker;
  const auto played = static_cast<TimeNs>(SpeakerUntilOpen::kMostWaiting + 5);
  for (TimeNs start = 0; start < played; ++start) speaker.play(tone(start));
  ToneLog log;
  speaker.attach(log);
  ASSERT_EQ(log.tones.size(), SpeakerUntilOpen::kMostWaiting);
  EXPECT_EQ(log.tones.front().startNs, 5);
  EXPECT_EQ(log.tones.back().startNs, played - 1);
}

// The speaker opens on another thread while the game plays on: every tone comes out once, in
// the order played, whenever the hand-over falls.
TEST(SpeakerUntilOpen, AnAttachFromAnotherThreadLosesNoToneAndRepeatsNone) {
  SpeakerUntilOpen speaker;
  ToneLog log;
  constexpr TimeNs kTones = 20000;
  std::thread opener([&] { speaker.attach(log); });
  for (TimeNs start = 0; start < kTones; ++start) speaker.play(tone(start));
  opener.join();
  ASSERT_FALSE(log.tones.empty());
  const TimeNs first = log.tones.front().startNs;
  for (std::size_t i = 0; i < log.tones.size(); ++i) {
    ASSERT_EQ(log.tones[i].startNs, first + static_cast<TimeNs>(i)) << "tone " << i;
  }
  EXPECT_EQ(log.tones.back().startNs, kTones - 1);
  // The oldest go only when more waited than are kept.
  if (first > 0) {
    EXPECT_GE(log.tones.size(), SpeakerUntilOpen::kMostWaiting);
  }
}

}  // namespace
}  // namespace glix::testing
