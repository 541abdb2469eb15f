#include <gtest/gtest.h>

#include "game/flow.h"
#include "game_fixture.h"

namespace glix::testing {
namespace {

// The time between the crawl's 31 tones, the first tones requested since `first`.
std::vector<TimeNs> crawlToneGaps(const GameRig& rig, std::size_t first) {
  const auto tones = rig.tonesSince(first);
  std::vector<TimeNs> gaps;
  for (std::size_t i = 1; i < 31 && i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].frequency, 500);
    gaps.push_back(tones[i].at - tones[i - 1].at);
  }
  return gaps;
}

TEST(EndScreensFlow, KeysTypedDuringTheEndScreensWaitForTheReplayPrompt) {
  GameRig rig;
  rig.game.state.room = 4;
  rig.game.state.score = 1200;  // a new best: the fanfare screen and its pause come first
  rig.host.typeAt(100 * kNsPerMs, letter('q', true));
  rig.host.typeAt(400 * kNsPerMs, character(' '));
  ASSERT_EQ(gameOver(rig.game), Phase::chooseReplay);
  ASSERT_GT(rig.host.now(), 400 * kNsPerMs) << "both keys came while the screens were shown";

  const TimeNs promptStart = rig.host.now();
  EXPECT_EQ(chooseReplay(rig.game), Phase::newGame);
  EXPECT_EQ(rig.host.now(), promptStart) << "the waiting space starts the next game at once";
}

TEST(EndScreensFlow, ASecondGameCrawlsFasterAndAsksAgain) {
  GameRig rig;
  const TimeNs waitCount = rig.console.timing().waitCountNs();
  rig.typeKeys({character('1'), letter('k')});
  // Nothing steers the worm, so it runs into a wall in every room start until the game ends.
  ASSERT_TRUE(rig.runUntil(Phase::newGame, Phase::chooseReplay));
  EXPECT_EQ(crawlToneGaps(rig, 0), std::vector<TimeNs>(30, 100 * waitCount));
  EXPECT_EQ(rig.game.state.minStepDelay, 30);
  EXPECT_EQ(rig.game.state.controlMode, 2);

  rig.game.state.stepDelay = 20;  // as fast as a long game leaves it
  rig.game.state.highScore = 777;
  // The end screens' sweeps play out first, so that the crawl shows its own pace and not
  // that of a full tone queue.
  rig.console.sound().waitUntilIdle();
  rig.typeKeys({character(' '), character('2'), letter('j')});
  const std::size_t secondGame = rig.host.tones.size();
  ASSERT_EQ(chooseReplay(rig.game), Phase::newGame);
  ASSERT_EQ(runPhase(rig.game, Phase::newGame), Phase::beginRoom);

  EXPECT_EQ(crawlToneGaps(rig, secondGame), std::vector<TimeNs>(30, 50 * waitCount));
  const GameState& state = rig.game.state;
  EXPECT_EQ(state.crawlDelay, 50);
  EXPECT_EQ(state.minStepDelay, 20);
  EXPECT_EQ(state.controlMode, 1);
  EXPECT_EQ(state.stepDelay, 35);
  EXPECT_EQ(state.lives, 5);
  EXPECT_EQ(state.highScore, 777);
}

}  // namespace
}  // namespace glix::testing
