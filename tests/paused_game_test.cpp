// A whole game on a virtual clock that stands still for a while: nothing may happen during
// the pause, and afterwards the game goes on exactly as one that was never paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/host_loop/headless_host.h"
#include "console/host_loop/pausable_clock.h"
#include "game/flow.h"
#include "game/game.h"

namespace glix::testing {
namespace {

struct StopPlaying {};

// The game's clock over the headless host's virtual time, paused once from `pauseAt` (game
// time) for `pauseFor` of virtual time; the run stops when the game's clock reaches `stopAt`.
class PausingHost final : public HeadlessHost {
 public:
  PausingHost(TimeNs pauseAt, TimeNs pauseFor, TimeNs stopAt)
      : pauseAt_(pauseAt), pauseFor_(pauseFor), stopAt_(stopAt) {}

  TimeNs now() const override { return clock_.now(); }
  TimeNs sourceNow() const { return HeadlessHost::now(); }

  void waitUntil(TimeNs deadline, bool wakeOnKey) override {
    if (now() >= stopAt_) throw StopPlaying{};
    deadline = std::min(deadline, stopAt_);
    if (!pausedOnce_ && deadline > pauseAt_) {
      waitOnGameClock(pauseAt_, wakeOnKey);
      if (now() < pauseAt_) return;  // a key came first
      pausedOnce_ = true;
      clock_.pause();
      screenAtPause_ = cells();
      HeadlessHost::waitUntil(sourceNow() + pauseFor_, false);
      screenAtResume_ = cells();
      clock_.resume();
    }
    waitOnGameClock(deadline, wakeOnKey);
  }

  std::vector<Cell> cells() const {
    std::vector<Cell> all;
    for (int row = 0; row < TextScreen::kRows; ++row) {
      for (int column = 0; column < screen()->width(); ++column) {
        all.push_back(screen()->cell({column, row}));
      }
    }
    return all;
  }

  std::vector<Cell> screenAtPause_;
  std::vector<Cell> screenAtResume_;

 private:
  void waitOnGameClock(TimeNs deadline, bool wakeOnKey) {
    HeadlessHost::waitUntil(deadline + (sourceNow() - now()), wakeOnKey);
  }

  PausableClock clock_{[this] { return sourceNow(); }};
  TimeNs pauseAt_;
  TimeNs pauseFor_;
  TimeNs stopAt_;
  bool pausedOnce_ = false;
};

struct Played {
  float lives;
  float score;
  std::vector<Cell> screen;
  std::vector<ScheduledTone> tones;
};

// Easy skill, keyboard control, then hands off: the worm runs into the walls, life after
// life, until the game's clock reaches the host's end.
Played play(PausingHost& host) {
  Console console(host);
  Game game(console);
  host.typeAt(6'000 * kNsPerMs, KeyPress{KeyKind::character, '1'});
  host.typeAt(7'000 * kNsPerMs, KeyPress{KeyKind::letter, 'k'});
  try {
    runProgram(game);
  } catch (const StopPlaying&) {
  }
  return Played{game.state.lives, game.state.score, host.cells(), host.toneLog().tones};
}

bool sameTones(const std::vector<ScheduledTone>& a, const std::vector<ScheduledTone>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ScheduledTone& x, const ScheduledTone& y) {
                      return x.divisor == y.divisor && x.lengthFastTicks == y.lengthFastTicks &&
                             x.startNs == y.startNs;
                    });
}

bool sameCells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Cell& x, const Cell& y) {
    return x.character == y.character && x.attribute == y.attribute;
  });
}

TEST(PausedGame, StandsStillWhilePausedAndGoesOnAsIfNeverPaused) {
  constexpr TimeNs kPauseAt = 12'000 * kNsPerMs;  // in play, the worm running
  constexpr TimeNs kPauseFor = 5'000 * kNsPerMs;
  constexpr TimeNs kStopAt = 30'000 * kNsPerMs;
  PausingHost neverPaused(kPauseAt, 0, kStopAt);
  const Played never = play(neverPaused);
  PausingHost pausing(kPauseAt, kPauseFor, kStopAt);
  const PausingHost* host = &pausing;
  const Played paused = play(pausing);

  // Several seconds of the source clock passed with nothing moved...
  ASSERT_FALSE(host->screenAtPause_.empty());
  EXPECT_TRUE(sameCells(host->screenAtPause_, host->screenAtResume_));
  EXPECT_EQ(host->sourceNow() - host->now(), kPauseFor);
  // ...and the game went on to the same moment, lives, screen and tones alike.
  EXPECT_FALSE(sameCells(host->screenAtPause_, paused.screen));
  EXPECT_LT(never.lives, 5.0f);  // lives were lost while playing on, the same ones
  EXPECT_EQ(paused.lives, never.lives);
  EXPECT_EQ(paused.score, never.score);
  EXPECT_TRUE(sameCells(paused.screen, never.screen));
  ASSERT_FALSE(never.tones.empty());
  EXPECT_TRUE(sameTones(paused.tones, never.tones));
}

}  // namespace
}  // namespace glix::testing
