#include "console/machine/sound.h"

#include "console_fixture.h"

namespace glix::testing {
namespace {

using SoundQueueTest = ConsoleTest;

constexpr std::uint16_t kDivisor500Hz = 2386;

TEST_F(SoundQueueTest, LengthsAreCountedInFastTicks) {
  console.playTone(500, 0.5f);
  console.playTone(392, 15);
  console.playTone(1000, 0.001f);  // never shorter than one fast tick
  const auto& tones = host.toneLog().tones;
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].divisor, kDivisor500Hz);
  EXPECT_EQ(tones[0].lengthFastTicks, 16u);
  EXPECT_EQ(tones[1].divisor, 1193182 / 392);
  EXPECT_EQ(tones[1].lengthFastTicks, 480u);
  EXPECT_EQ(tones[2].lengthFastTicks, 1u);
  // Back to back: each starts where the one before ends, the first at the first fast tick.
  EXPECT_EQ(tones[0].startNs, fastTicksToNs(1));
  EXPECT_EQ(tones[1].startNs, fastTicksToNs(17));
  EXPECT_EQ(tones[2].startNs, fastTicksToNs(497));
  // 16 fast ticks last 27.46 ms; 480 last 823.9 ms.
  EXPECT_NEAR(static_cast<double>(tones[1].startNs - tones[0].startNs) / 1e6, 27.46, 0.01);
  EXPECT_NEAR(static_cast<double>(tones[2].startNs - tones[1].startNs) / 1e6, 823.9, 0.05);
}

TEST_F(SoundQueueTest, ThirtyTwoWaitingTonesMakeTheNextRequestWait) {
  for (int i = 0; i < 32; ++i) console.playTone(500, 0.5f);
  EXPECT_EQ(host.now(), 0);
  EXPECT_EQ(console.sound().waitingCount(), 32);
  // The 33rd waits until the first tone starts, at the first fast tick.
  console.playTone(500, 0.5f);
  EXPECT_EQ(host.now(), fastTicksToNs(1));
  EXPECT_EQ(console.sound().waitingCount(), 32);
  EXPECT_EQ(console.sound().soundingDivisor(), kDivisor500Hz);
  // The 34th waits until the sounding tone ends and the next one starts.
  console.playTone(500, 0.5f);
  EXPECT_EQ(host.now(), fastTicksToNs(17));
  EXPECT_EQ(console.sound().waitingCount(), 32);
  // From then on, each request waits one tone: the queue paces the game.
  console.playTone(500, 0.5f);
  EXPECT_EQ(host.now(), fastTicksToNs(33));
}

TEST_F(SoundQueueTest, QueriesFollowTheClockWithoutTouchingTheQueue) {
  console.playTone(500, 0.5f);  // fast ticks 1 to 16
  console.playTone(392, 15);    // fast ticks 17 to 496
  const SoundQueue& queue = console.sound();
  struct Moment {
    std::int64_t fastTick;
    int waiting;
    std::uint16_t divisor;
    bool playing;
  };
  const Moment moments[] = {
      {0, 2, 0, true},               // queued, not yet started
      {10, 1, kDivisor500Hz, true},  // the first sounds
      {20, 0, 1193182 / 392, true},  // the first has played out unnoticed
      {497, 0, 0, false},            // both done
  };
  for (const Moment& m : moments) {
    console.timing().sleepUntil(fastTicksToNs(m.fastTick));
    EXPECT_EQ(queue.waitingCount(), m.waiting) << "fast tick " << m.fastTick;
    EXPECT_EQ(queue.soundingDivisor(), m.divisor) << "fast tick " << m.fastTick;
    EXPECT_EQ(queue.playing(), m.playing) << "fast tick " << m.fastTick;
  }
}

TEST_F(SoundQueueTest, ATonePlayedAfterTheQueueRanDryRestartsPlayback) {
  console.playTone(500, 0.5f);
  console.timing().sleepUntil(fastTicksToNs(40));
  EXPECT_FALSE(console.sound().playing());
  console.playTone(500, 1);
  EXPECT_EQ(host.toneLog().tones.back().startNs, fastTicksToNs(40) + fastTicksToNs(1));
  EXPECT_TRUE(console.sound().playing());
}

TEST_F(SoundQueueTest, EndProgramWaitsUntilEveryToneHasPlayed) {
  for (int f = 250; f >= 50; f -= 5) console.playTone(static_cast<float>(f), 1);  // 41 tones
  console.endProgram();
  EXPECT_FALSE(console.sound().playing());
  EXPECT_EQ(host.now(), fastTicksToNs(1 + 41 * 32));
}

TEST_F(SoundQueueTest, BadFrequencyOrLengthIsError5AndZeroLengthStops) {
  EXPECT_TRUE(raisesError(5, [&] { console.playTone(36, 1); }));
  EXPECT_TRUE(raisesError(5, [&] { console.playTone(500, -1); }));
  EXPECT_TRUE(raisesError(5, [&] { console.playTone(500, 67108872.0f); }));
  EXPECT_TRUE(raisesError(6, [&] { console.playTone(40000, 1); }));
  // A frequency that cannot be passed at all fails in the passing, before the call's own
  // checks of its length.
  EXPECT_TRUE(raisesError(6, [&] { console.playTone(40000, -1); }));
  EXPECT_TRUE(raisesError(6, [&] { console.playTone(-40000, 67108872.0f); }));
  EXPECT_FALSE(errorOf([&] { console.playTone(37, 1); }));
  console.playTone(500, 0);
  EXPECT_FALSE(console.sound().playing());
  EXPECT_EQ(host.toneLog().stops, 1);
}

}  // namespace
}  // namespace glix::testing
